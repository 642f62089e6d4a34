"""The page in headless Firefox, which has no driver here: all it can give is a screenshot
taken once its document has loaded (firefox-esr --headless --screenshot)."""

import os
import re
import shutil
import subprocess
import tempfile
import threading

from browser import SITE, QuietHandler, Site

FIREFOX = shutil.which('firefox-esr') or shutil.which('firefox')

# Firefox shoots when this document has loaded. The page comes in a frame the size of the
# window, and a held image keeps the document loading until the page shows the menu: then
# the frame tells the server where the page put its canvas, and the server lets the image go.
HOLDER = b"""<!doctype html>
<html><head><meta charset="utf-8"><style>
html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
iframe { display: block; border: 0; width: 100%; height: 100%; }
</style></head><body>
<iframe id="page" src="index.html"></iframe>
<img src="hold" alt="" style="display: none">
<script>
var poll = setInterval(function () {
  var page = document.getElementById('page').contentDocument;
  var text = page && page.getElementById('screen-text');
  if (!text || text.textContent.indexOf('MENU') < 0) return;
  clearInterval(poll);
  var box = page.getElementById('screen').getBoundingClientRect();
  requestAnimationFrame(function () {
    fetch('menu-shown?' + [box.left, box.top, box.width, box.height].join(','));
  });
}, 20);
</script></body></html>
"""


class HoldingHandler(QuietHandler):
    def do_GET(self):
        path = self.path.split('?')[0]
        if path == '/holder.html':
            self.reply(200, HOLDER, 'text/html')
        elif path == '/menu-shown':
            self.server.canvas_box = [float(n) for n in self.path.split('?', 1)[1].split(',')]
            self.server.menu_shown.set()
            self.reply(204)
        elif path == '/hold':
            self.server.menu_shown.wait(self.server.hold_seconds)
            self.reply(404)
        else:
            super().do_GET()

    def reply(self, status, body=b'', kind='text/plain'):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


# Firefox prints the page's console and its script errors with these, among its own
# messages: those name a module of its own ("console.error: services.settings:") or a
# resource:// file, the page's quote what it wrote or name the page's address.
PREFERENCES = b"""user_pref("devtools.console.stdout.content", true);
user_pref("browser.dom.window.dump.enabled", true);
"""
OWN_CONSOLE = re.compile(r'console\.\w+: [\w.-]+: ?$')


def page_messages(output, origin):
    """What the page wrote to Firefox's console, and its script errors."""
    lines = output.splitlines()
    return [line for line in lines
            if (line.startswith('console.') and not OWN_CONSOLE.match(line))
            or (line.startswith('JavaScript ') and origin in line)]


def screenshot(window=(1280, 1024), hold_seconds=20, directory=SITE):
    """Firefox's screenshot of the page once it showed the menu: the PNG's bytes, the
    canvas's box (left, top, width, height) in it, or None when the page never said it
    showed the menu, and what the page wrote to the console."""
    site = Site(directory, HoldingHandler)
    server = site.server
    server.menu_shown = threading.Event()
    server.canvas_box = None
    server.hold_seconds = hold_seconds
    scratch = tempfile.mkdtemp(prefix='starchart-firefox-')
    try:
        profile = os.path.join(scratch, 'profile')
        os.mkdir(profile)
        with open(os.path.join(profile, 'user.js'), 'wb') as f:
            f.write(PREFERENCES)
        out = os.path.join(scratch, 'screen.png')
        origin = site.url.rsplit('/', 1)[0] + '/'
        run = subprocess.run([FIREFOX, '--headless', '--no-remote', '--profile', profile,
                              '--window-size=%d,%d' % window, '--screenshot', out, origin + 'holder.html'],
                             check=True, capture_output=True, text=True, timeout=hold_seconds + 40)
        with open(out, 'rb') as f:
            return f.read(), server.canvas_box, page_messages(run.stdout + run.stderr, origin)
    finally:
        site.close()
        shutil.rmtree(scratch, ignore_errors=True)
