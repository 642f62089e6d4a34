// ERFA, which the Sun, Moon and planets overlay computes with, has no WebAssembly build
// among Debian's packages, so the web page goes without that overlay: it drops F8 and
// refuses "planets" in its address. Should anything still reach ERFA, it stops with this
// error rather than draw a wrong sky.
var withoutErfa = {};
['eraAb', 'eraAnp', 'eraC2s', 'eraCal2jd', 'eraCp', 'eraEpv00', 'eraGd2gc', 'eraGst06a', 'eraMoon98',
 'eraPlan94', 'eraPm', 'eraPmp', 'eraPn', 'eraPnm06a', 'eraRxp', 'eraTaitt', 'eraUtctai'].forEach(function (name) {
  withoutErfa[name] = new Function('throw new Error("' + name + ': the planets are not on the web page");');
});
mergeInto(LibraryManager.library, withoutErfa);
