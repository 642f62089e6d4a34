"""The page in headless Firefox, which has no driver here: all it can give is a screenshot
taken once its document has loaded (firefox-esr --headless --screenshot)."""

import functools
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading

from browser import SITE, QuietHandler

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


def screenshot(window=(1280, 1024), hold_seconds=20, directory=SITE):
    """Firefox's screenshot of the page once it showed the menu: the PNG's bytes and the
    canvas's box (left, top, width, height) in it, or None for the box when the page never
    said it showed the menu."""
    handler = functools.partial(HoldingHandler, directory=directory)
    server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), handler)
    server.daemon_threads = True
    server.menu_shown = threading.Event()
    server.canvas_box = None
    server.hold_seconds = hold_seconds
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    scratch = tempfile.mkdtemp(prefix='starchart-firefox-')
    try:
        profile = os.path.join(scratch, 'profile')
        os.mkdir(profile)
        out = os.path.join(scratch, 'screen.png')
        url = 'http://127.0.0.1:%d/holder.html' % server.server_address[1]
        subprocess.run([FIREFOX, '--headless', '--no-remote', '--profile', profile,
                        '--window-size=%d,%d' % window, '--screenshot', out, url],
                       check=True, capture_output=True, timeout=hold_seconds + 40)
        with open(out, 'rb') as f:
            return f.read(), server.canvas_box
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(scratch, ignore_errors=True)
