"""Headless Chromium on the built page, driven through Selenium as a user would."""

import base64
import functools
import http.server
import os
import shutil
import socket
import socketserver
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.environ.get('STARCHART_WEB_DIR', os.path.join(SOURCE, 'build-web'))
RENDER = os.environ.get('STARCHART_RENDER', os.path.join(SOURCE, 'build', 'tools', 'render', 'starchart-render'))
DATA = os.path.join(SOURCE, 'data')
FIXTURES = os.path.join(SOURCE, 'tests', 'fixtures')


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class UnpackingHandler(QuietHandler):
    """A host set up to send a .gz file as what it holds, for the browser to unpack on the
    way (Content-Encoding: gzip), as some static hosts are."""

    def guess_type(self, path):
        return super().guess_type(path[:-len('.gz')] if path.endswith('.gz') else path)

    def end_headers(self):
        if self.path.split('?')[0].endswith('.gz'):
            self.send_header('Content-Encoding', 'gzip')
        super().end_headers()


class Site:
    """build-web/ served on a free port of the loopback interface (or of another address)."""

    def __init__(self, directory=SITE, handler=QuietHandler, address='127.0.0.1'):
        handler = functools.partial(handler, directory=directory)
        self.server = socketserver.ThreadingTCPServer((address, 0), handler)
        self.server.daemon_threads = True
        self.url = 'http://%s:%d/index.html' % (address, self.server.server_address[1])
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def chromium_options(profile, downloads, window='1280,1024'):
    options = Options()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    arguments = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
                 '--window-size=' + window]
    # Chromium refuses to start as root inside its sandbox; as anyone else it keeps it.
    if os.geteuid() == 0:
        arguments.append('--no-sandbox')
    for argument in arguments:
        options.add_argument(argument)
    options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                              'download.prompt_for_download': False})
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return options


class Browser:
    """One Chromium with a profile of its own: its IndexedDB starts empty."""

    def __init__(self, site, window='1280,1024', zone=None):
        self.scratch = tempfile.mkdtemp(prefix='starchart-web-')
        self.downloads = os.path.join(self.scratch, 'downloads')
        os.mkdir(self.downloads)
        driver = shutil.which('chromedriver') or '/usr/bin/chromedriver'
        # The browser's clocks follow TZ, as any program's do.
        environment = dict(os.environ, TZ=zone) if zone else None
        self.driver = webdriver.Chrome(service=Service(driver, env=environment),
                                       options=chromium_options(os.path.join(self.scratch, 'profile'),
                                                                self.downloads, window))
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': self.downloads})
        self.site = site

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.scratch, ignore_errors=True)

    def emulate(self, width, height, ratio=1, touch=False):
        """A device's viewport in CSS pixels, its device pixel ratio, and a touch screen (as a
        phone: coarse pointer, touch events) or a mouse, through DevTools' device metrics."""
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': touch,
            'screenWidth': width, 'screenHeight': height,
            'screenOrientation': {'type': 'portraitPrimary' if height >= width else 'landscapePrimary',
                                  'angle': 0 if height >= width else 90}})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5})
        self.driver.execute_cdp_cmd('Emulation.setEmitTouchEventsForMouse', {'enabled': touch})

    def layout(self):
        """Where the screen and each key of the key bar are, in CSS pixels of the viewport,
        and what the browser finds at each key's centre (the key itself when not covered)."""
        return self.js("""
            var box = function (e) { var r = e.getBoundingClientRect();
                                     return {left: r.left, top: r.top, width: r.width, height: r.height}; };
            var view = window.visualViewport;
            var shown = Array.from(document.querySelectorAll('#keys button')).filter(function (key) {
                return !key.closest('[hidden]'); });
            var keys = shown.map(function (key) {
                var b = box(key);
                var hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
                return Object.assign(b, {code: key.dataset.code, hit: hit === key || key.contains(hit)});
            });
            return {screen: box(document.getElementById('screen')), keys: keys,
                    keysShown: !document.getElementById('keys').hidden, ratio: devicePixelRatio,
                    width: innerWidth, height: innerHeight, seenWidth: view.width, seenHeight: view.height, full: document.fullscreenElement &&
                    document.fullscreenElement.id};""")

    def tap_at(self, x, y):
        """A finger's tap at (x, y) CSS pixels of the viewport, as the touch screen reports it."""
        for kind, points in [('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])]:
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def tap_element(self, id_or_element):
        element = self.element(id_or_element) if isinstance(id_or_element, str) else id_or_element
        r = self.js("var r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]",
                    element)
        self.tap_at(r[0], r[1])

    # ---- the page ----

    def open(self, query=''):
        self.driver.get(self.site.url + query)
        self.wait_for_text('MENU')

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait_until(self, condition, what, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError('timed out waiting for ' + what)
            time.sleep(0.02)

    def screen_text(self):
        return self.js("return document.getElementById('screen-text').textContent")

    def wait_for_text(self, text, timeout=10):
        return self.wait_until(lambda: text in self.screen_text(), repr(text) + ' on the screen', timeout)

    def wait_for_chart(self):
        """The graphics screen shown, and the program back waiting for input."""
        self.wait_until(lambda: self.js("var c = document.getElementById('screen');"
                                        "return c.width === 320 && c.height === 200"), 'the chart')
        self.settle()

    def settle(self):
        """Waits until the program has taken every queued event and waits for more."""
        self.wait_until(lambda: self.js('return StarchartPage.idle()'), 'the program to wait for input')
        time.sleep(0.05)
        self.wait_until(lambda: self.js('return StarchartPage.idle()'), 'the program to wait for input')

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def visible(self, id):
        return self.element(id).is_displayed()

    def console(self):
        """What the page wrote to the console since the last call."""
        return [entry for entry in self.driver.get_log('browser')]

    # ---- what a user does ----

    def keys(self, *keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.send_keys(key)
        actions.perform()
        self.settle()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()
        self.settle()

    def raw_key(self, code, key, virtual_key, ctrl=False):
        """A key pressed and let go as the keyboard reports it to Chromium, below what a
        driver's typing can name: Ctrl+Pause comes from X and Windows as "Cancel", key 3."""
        for kind in ['rawKeyDown', 'keyUp']:
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'modifiers': 2 if ctrl else 0, 'code': code, 'key': key,
                'windowsVirtualKeyCode': virtual_key, 'nativeVirtualKeyCode': virtual_key})
        self.settle()

    def canvas_point(self, x, y):
        """Where, from the canvas's centre, pixel (x, y) of the 320x200 chart lies."""
        box = self.js("var r = document.getElementById('screen').getBoundingClientRect();"
                      "return [r.width, r.height]")
        return (int((x + 0.5) * box[0] / 320 - box[0] / 2), int((y + 0.5) * box[1] / 200 - box[1] / 2))

    def click_pixel(self, x, y):
        dx, dy = self.canvas_point(x, y)
        ActionChains(self.driver).move_to_element_with_offset(self.element('screen'), dx, dy).click().perform()
        self.settle()

    def move_to_pixel(self, x, y):
        dx, dy = self.canvas_point(x, y)
        ActionChains(self.driver).move_to_element_with_offset(self.element('screen'), dx, dy).perform()
        self.settle()

    def touch(self):
        finger = PointerInput(interaction.POINTER_TOUCH, 'finger')
        return ActionBuilder(self.driver, mouse=finger), finger

    def tap_pixel(self, x, y):
        builder, finger = self.touch()
        dx, dy = self.canvas_point(x, y)
        builder.pointer_action.move_to(self.element('screen'), dx, dy).pointer_down().pointer_up()
        builder.perform()
        self.settle()

    def drag_pixels(self, start, end, steps=8):
        builder, finger = self.touch()
        canvas = self.element('screen')
        dx, dy = self.canvas_point(*start)
        builder.pointer_action.move_to(canvas, dx, dy).pointer_down()
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step / steps
            y = start[1] + (end[1] - start[1]) * step / steps
            dx, dy = self.canvas_point(x, y)
            builder.pointer_action.move_to(canvas, dx, dy)
        builder.pointer_action.pointer_up()
        builder.perform()
        self.settle()

    def press_button(self, id):
        self.element(id).click()

    def open_file(self, input_id, path):
        self.element(input_id).send_keys(path)

    # ---- pictures ----

    def canvas_pixels(self):
        """The canvas's own pixels as RGBA bytes, with its width and height."""
        # Read from a copy: reading the screen's own canvas again and again would make the
        # browser advise about it on the console, which must stay empty.
        width, height, data = self.js(
            "var s = document.getElementById('screen');"
            "var c = document.createElement('canvas'); c.width = s.width; c.height = s.height;"
            "var g = c.getContext('2d'); g.drawImage(s, 0, 0);"
            "var d = g.getImageData(0, 0, c.width, c.height).data;"
            "var s = ''; for (var i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            "return [c.width, c.height, btoa(s)]")
        return width, height, base64.b64decode(data)

    def decode_png(self, png_bytes):
        """A PNG file decoded by the browser itself, as RGBA bytes with its width and height."""
        result = self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "var image = new Image();"
            "image.onload = function () {"
            "  var c = document.createElement('canvas'); c.width = image.width; c.height = image.height;"
            "  var g = c.getContext('2d'); g.drawImage(image, 0, 0);"
            "  var d = g.getImageData(0, 0, c.width, c.height).data;"
            "  var s = ''; for (var i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            "  done([c.width, c.height, btoa(s)]); };"
            "image.onerror = function () { done(null); };"
            "image.src = 'data:image/png;base64,' + arguments[0];", base64.b64encode(png_bytes).decode())
        if result is None:
            raise AssertionError('the browser could not decode the PNG')
        return result[0], result[1], base64.b64decode(result[2])

    def wait_for_download(self, suffix, timeout=10):
        # Chromium reserves the final name with an empty file and writes into a .crdownload
        # beside it, renaming over the reservation at the end: the file is whole only when the
        # partial one is gone and it has its bytes.
        def found():
            entries = os.listdir(self.downloads)
            if any(n.endswith('.crdownload') for n in entries):
                return None
            names = [n for n in entries
                     if n.endswith(suffix) and os.path.getsize(os.path.join(self.downloads, n)) > 0]
            return names[0] if names else None
        name = self.wait_until(found, 'a downloaded ' + suffix, timeout)
        with open(os.path.join(self.downloads, name), 'rb') as f:
            return name, f.read()


def outside_address():
    """An address of this machine other than the loopback one, which a browser takes for a
    host elsewhere (plain http there is no secure context); None without one."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(('192.0.2.1', 9))  # a UDP "connection" sends nothing
            address = probe.getsockname()[0]
        except OSError:
            return None
    return None if address.startswith('127.') else address


def render_chart(directory, *extra, zone=None):
    """starchart-render's raw 320x200 PNG of the chart of the files in directory, with the
    clock of zone (TZ) when given."""
    environment = dict(os.environ, TZ=zone) if zone else None
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, 'chart.png')
        subprocess.run([RENDER, '--dir', directory, '--scale', '1', '--out', out] + list(extra), check=True,
                       env=environment)
        with open(out, 'rb') as f:
            return f.read()


def render_output(directory, *options):
    return subprocess.run([RENDER, '--dir', directory] + list(options), check=True,
                          capture_output=True, text=True).stdout


def plotted_stars(directory):
    """The chart's recorded stars: (code, x, y) in drawing order."""
    with tempfile.TemporaryDirectory() as scratch:
        table = os.path.join(scratch, 'table.tsv')
        subprocess.run([RENDER, '--dir', directory, '--table', table], check=True)
        with open(table) as f:
            lines = f.read().splitlines()
    header = lines[0].split('\t')
    stars = []
    for line in lines[1:]:
        fields = line.split('\t')
        if len(fields) != len(header):
            break
        row = dict(zip(header, fields))
        stars.append((row['code'], int(row['x']), int(row['y'])))
    return stars
