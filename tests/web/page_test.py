"""The web page in a real headless Chromium, used as a person would: keys, mouse, touch,
files, the end and the start again; and its menu in headless Firefox, from a screenshot."""

import os
import re
import shutil
import sys
import tempfile
import time
import datetime
import json
import zoneinfo
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.keys import Keys  # noqa: E402

import browser  # noqa: E402
import firefox_screenshot  # noqa: E402
from browser import DATA, FIXTURES, Browser, Site  # noqa: E402

site = None


def setUpModule():
    global site
    site = Site()


def tearDownModule():
    site.close()


def differing_pixels(a, b):
    (wa, ha, pa), (wb, hb, pb) = a, b
    if (wa, ha) != (wb, hb):
        return 'sizes differ: %dx%d and %dx%d' % (wa, ha, wb, hb)
    wrong = [i // 4 for i in range(0, len(pa), 4) if pa[i:i + 3] != pb[i:i + 3]]
    if not wrong:
        return None
    return '%d pixels differ, the first at (%d, %d)' % (len(wrong), wrong[0] % wa, wrong[0] // wa)


class PageTest(unittest.TestCase):
    window = '1280,1024'

    def setUp(self):
        self.page = Browser(site, self.window)
        self.addCleanup(self.page.close)
        self.scratch = tempfile.mkdtemp(prefix='starchart-web-files-')
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def tearDown(self):
        # Nothing reaches the console in normal use: anything there is a fault.
        self.assertEqual(self.page.console(), [])

    def files(self, stars, setup):
        """A directory holding the given STARS.DAT and SETUP, for starchart-render."""
        directory = tempfile.mkdtemp(dir=self.scratch)
        shutil.copy(stars, os.path.join(directory, 'STARS.DAT'))
        shutil.copy(setup, os.path.join(directory, 'SETUP'))
        return directory

    def assertCanvasIs(self, png):
        difference = differing_pixels(self.page.canvas_pixels(), self.page.decode_png(png))
        self.assertIsNone(difference, difference)

    def plot(self):
        self.page.keys(Keys.UP, Keys.UP, Keys.ENTER)  # up twice from latitude: "plot stars"
        self.page.wait_for_chart()


class ScreenTest(PageTest):
    def test_the_menu_comes_without_a_click(self):
        self.page.open()
        text = self.page.screen_text()
        self.assertIn('latitude = 40.0', text)
        self.assertIn('plot stars', text)
        width, height, pixels = self.page.canvas_pixels()
        self.assertEqual((width, height), (640, 400))
        # The highlighted "latitude" of the menu: brown cells, as the PC shows them.
        self.assertIn(bytes([0xAA, 0x55, 0x00, 0xFF]), pixels)
        self.page.keys(Keys.DOWN)
        self.assertNotEqual(self.page.canvas_pixels()[2], pixels)

    def test_the_chart_equals_the_renderers_picture(self):
        self.page.open()
        self.plot()
        self.assertCanvasIs(browser.render_chart(DATA))
        self.page.keys('m')
        self.page.wait_for_text('MENU')

    def test_the_screen_keeps_4_by_3_with_sharp_pixels(self):
        self.page.open()
        box = self.page.js("var r = document.getElementById('screen').getBoundingClientRect();"
                           "return [r.width, r.height, getComputedStyle(document.getElementById('screen'))"
                           ".imageRendering, innerWidth, innerHeight]")
        width, height, rendering, inner_width, inner_height = box
        self.assertAlmostEqual(width / height, 4 / 3, places=2)
        self.assertEqual(rendering, 'pixelated')
        self.assertLessEqual(width, inner_width)
        self.assertLessEqual(height, inner_height)
        self.assertTrue(self.page.visible('full-screen'))

    def test_the_page_takes_every_key_the_program_reads(self):
        self.page.open()
        self.page.js("window.kept = []; window.addEventListener('keydown', function (e) {"
                     " window.kept.push([e.key, e.defaultPrevented]); });"
                     "window.marker = 'still here';")
        for key in [Keys.F5, Keys.F6, Keys.UP, Keys.DOWN, Keys.PAGE_DOWN, Keys.SPACE, Keys.BACKSPACE,
                    Keys.TAB, 'a']:
            self.page.keys(key)
        self.page.keys(Keys.ESCAPE)
        kept = self.page.js('return window.kept')
        self.assertEqual(len(kept), 10)
        self.assertTrue(all(prevented for _, prevented in kept), kept)
        self.assertEqual(self.page.js('return window.marker'), 'still here')
        self.assertEqual(self.page.js('return scrollY'), 0)
        self.assertIn('MENU', self.page.screen_text())


# Viewports people use, in CSS pixels, with the device pixel ratio and whether a finger is the
# pointer, and the least share of the largest 4:3 box of the viewport (of its width, for a
# phone held upright) that the screen must take.
DESKTOPS = [('laptop', 1366, 657, 1, 0.70), ('laptop, taller', 1280, 800, 1, 0.70), ('desktop', 1920, 1080, 1, 0.70)]
TOUCH_SCREENS = [('phone', 390, 844, 3, 0.92), ('phone turned', 844, 390, 3, 0.75), ('tablet', 820, 1180, 2, 0.75),
                 ('tablet turned', 1180, 820, 2, 0.75), ('phone again', 390, 844, 3, 0.92)]


def overlaps(a, b):
    return (a['left'] < b['left'] + b['width'] and b['left'] < a['left'] + a['width'] and
            a['top'] < b['top'] + b['height'] and b['top'] < a['top'] + a['height'])


class LayoutChecks(PageTest):
    def check_layout(self, name, width, height, share):
        layout = self.page.wait_until(lambda: self.page.layout(), 'the layout')
        screen, ratio = layout['screen'], layout['ratio']
        self.assertEqual((layout['width'], layout['height']), (width, height))
        # 4:3 to the device pixel, and wholly in sight (beside a scroll bar, if any).
        width, height = layout['seenWidth'], layout['seenHeight']
        self.assertLessEqual(abs(screen['width'] * 3 - screen['height'] * 4) * ratio, 4)
        self.assertGreaterEqual(screen['left'], 0)
        self.assertGreaterEqual(screen['top'], 0)
        self.assertLessEqual(screen['left'] + screen['width'], width + 0.01)
        self.assertLessEqual(screen['top'] + screen['height'], height + 0.01)
        largest = layout['width'] if name.startswith('phone') and height > width else min(
            layout['width'], layout['height'] * 4 / 3)
        self.assertGreaterEqual(screen['width'], share * largest, '%s: a %.1f px screen' % (name, screen['width']))
        # A whole multiple of 320 device pixels, unless the multiple below would leave more than
        # a tenth of the screen's area unused.
        shown = round(screen['width'] * ratio)
        below = shown // 320 * 320
        if shown % 320:
            self.assertLess(below * below, 0.9 * shown * shown, '%s: %d device pixels' % (name, shown))
        for key in layout['keys'] if layout['keysShown'] else []:
            with self.subTest(viewport=name, key=key['code']):
                self.assertGreaterEqual(key['width'], 44)
                self.assertGreaterEqual(key['height'], 44)
                self.assertGreaterEqual(key['left'], 0)
                self.assertGreaterEqual(key['top'], 0)
                self.assertLessEqual(key['left'] + key['width'], width + 0.01)
                self.assertLessEqual(key['top'] + key['height'], height + 0.01)
                self.assertTrue(key['hit'], 'covered')
                self.assertFalse(overlaps(key, screen))
        # The canvas's own pixels stay the program's, whatever its size on the page.
        self.assertEqual(self.page.js("var c = document.getElementById('screen'); return [c.width, c.height]"), [640, 400])
        return layout


class LayoutTest(LayoutChecks):
    """The screen as large as the room lets it be, on every resize and turn of the device,
    with every key of the key bar large enough for a finger, in sight and uncovered."""

    def run_viewports(self, viewports, touch):
        sizes = []
        for index, (name, width, height, ratio, share) in enumerate(viewports):
            with self.subTest(viewport=name):
                self.page.emulate(width, height, ratio, touch)
                if index == 0:
                    self.page.open()
                # After a resize or a turn, the page lays itself out again.
                layout = self.page.wait_until(lambda: self.page.layout() if abs(
                    self.page.layout()['width'] - width) < 1 else None, 'the new viewport')
                time.sleep(0.1)
                layout = self.check_layout(name, width, height, share)
                self.assertEqual(layout['keysShown'], touch)
                sizes.append('%s %dx%d: %.1fx%.1f' % (name, width, height, layout['screen']['width'],
                                                      layout['screen']['height']))
        sys.stderr.write('\n  screen sizes: ' + '; '.join(sizes) + '\n')

    def test_a_desktop_or_laptop_window_is_filled(self):
        self.run_viewports(DESKTOPS, touch=False)

    def test_a_phone_or_tablet_is_filled_in_either_orientation_with_its_keys_at_hand(self):
        self.run_viewports(TOUCH_SCREENS, touch=True)

    def test_the_help_folds_on_a_small_screen(self):
        self.page.emulate(390, 844, 3, True)
        self.page.open()
        self.assertFalse(self.page.visible('help'))
        before = self.page.layout()['screen']
        self.page.tap_element('show-help')
        self.page.wait_until(lambda: self.page.visible('help'), 'the help to unfold')
        # The help takes room of its own: the screen stays in sight.
        self.check_layout('phone', 390, 844, 0.5)
        self.page.tap_element('show-help')
        self.page.wait_until(lambda: not self.page.visible('help'), 'the help to fold')
        self.assertEqual(self.page.layout()['screen'], before)


class FullScreenTest(LayoutChecks):
    def test_full_screen_on_a_phone_keeps_4_by_3_and_the_keys_that_drive_it(self):
        self.page.emulate(390, 844, 3, True)
        self.page.open()
        before = self.page.layout()
        self.page.tap_element('full-screen')
        self.page.wait_until(lambda: self.page.layout()['full'] == 'app', 'full screen')
        time.sleep(0.1)
        self.assertTrue(self.check_layout('phone', 390, 844, 0.92)['keysShown'])
        # Touch alone: the key bar plots the chart, a tap puts the crosshairs on it, a tap on
        # the star names it.
        key = lambda code: self.page.element('keys').find_element(  # noqa: E731
            browser.By.CSS_SELECTOR, '[data-code=%s]' % code)
        for code in ['ArrowUp', 'ArrowUp', 'Enter']:
            self.page.tap_element(key(code))
            self.page.settle()
        self.page.wait_for_chart()
        self.assertCanvasIs(browser.render_chart(DATA))
        code, x, y = browser.plotted_stars(DATA)[0]
        self.page.tap_pixel(160, 100)
        self.page.tap_pixel(x, y)
        self.page.wait_for_text('The selected star is')
        self.assertIn(browser.render_output(DATA, '--identify', str(x), str(y)).strip().splitlines()[0].strip(),
                      self.page.screen_text())
        # Out of full screen through the key bar: the page is laid out as before.
        self.page.tap_element('key-full-screen')
        self.page.wait_until(lambda: not self.page.layout()['full'], 'the end of full screen')
        time.sleep(0.1)
        self.assertEqual(self.page.layout()['screen'], before['screen'])


    def test_f11_takes_the_screen_full_screen_and_back_on_a_desktop(self):
        self.page.emulate(1366, 657)
        self.page.open()
        before = self.page.layout()
        self.page.raw_key('F11', 'F11', 0x7A)
        self.page.wait_until(lambda: self.page.layout()['full'] == 'app', 'full screen')
        time.sleep(0.1)
        # Without the line at the top, the screen grows; 4:3 still, black around it.
        layout = self.check_layout('laptop', 1366, 657, 0.85)
        self.assertGreater(layout['screen']['height'], before['screen']['height'])
        self.assertEqual(self.page.js("return getComputedStyle(document.getElementById('app')).backgroundColor"),
                         'rgb(0, 0, 0)')
        self.page.raw_key('F11', 'F11', 0x7A)
        self.page.wait_until(lambda: not self.page.layout()['full'], 'the end of full screen')
        time.sleep(0.1)
        self.assertEqual(self.page.layout()['screen'], before['screen'])


class OverlayTest(PageTest):
    def test_the_overlay_keys_draw_over_the_chart_and_take_it_back(self):
        self.page.open()
        self.plot()
        plain = self.page.canvas_pixels()
        for key, option in [(Keys.F5, '--lines'), (Keys.F6, '--labels'), (Keys.F7, '--compass'),
                            (Keys.F10, '--deep-sky'), ((Keys.ALT, 'g'), '--grid')]:
            with self.subTest(option=option):
                press = (lambda: self.page.chord(*key)) if isinstance(key, tuple) else (lambda: self.page.keys(key))
                press()
                self.page.wait_for_chart()
                self.assertCanvasIs(browser.render_chart(DATA, option))
                press()
                self.page.wait_for_chart()
                self.assertIsNone(differing_pixels(self.page.canvas_pixels(), plain))

    def test_night_vision_puts_the_screen_and_the_page_in_reds_only(self):
        def colours_shown():
            # Every colour of every element's text, background and borders, as the browser
            # shows them.
            return self.page.js(
                "var seen = {};"
                "document.querySelectorAll('body *').forEach(function (e) {"
                "  var s = getComputedStyle(e);"
                "  if (s.display === 'none') return;"
                "  [s.color, s.backgroundColor, s.borderTopColor, s.borderLeftColor].forEach(function (c) {"
                "    seen[c] = e.tagName + '#' + e.id; });"
                "});"
                "return Object.entries(seen);")

        def red_only(colour):
            parts = re.findall(r'[\d.]+', colour)
            return len(parts) >= 3 and float(parts[1]) == 0 and float(parts[2]) == 0

        self.page.open('?night&deep-sky&grid&lines')
        self.assertEqual(self.page.element('status').text, '')
        self.assertEqual(self.page.element('night').get_attribute('aria-pressed'), 'true')
        for colour, element in colours_shown():
            if not colour.endswith(', 0)'):  # wholly transparent shows nothing
                self.assertTrue(red_only(colour), element + ': ' + colour)
        self.plot()
        _, _, pixels = self.page.canvas_pixels()
        greenOrBlue = [i // 4 for i in range(0, len(pixels), 4) if pixels[i + 1] or pixels[i + 2]]
        self.assertEqual(greenOrBlue, [], 'a pixel with green or blue')
        self.assertCanvasIs(browser.render_chart(DATA, '--night', '--deep-sky', '--grid', '--lines'))
        # The button gives the day back, Shift+F11 the night again.
        self.page.element('night').click()
        self.page.wait_for_chart()
        self.assertCanvasIs(browser.render_chart(DATA, '--deep-sky', '--grid', '--lines'))
        self.assertEqual(self.page.element('night').get_attribute('aria-pressed'), 'false')
        self.page.chord(Keys.SHIFT, Keys.F11)
        self.page.wait_for_chart()
        self.assertCanvasIs(browser.render_chart(DATA, '--night', '--deep-sky', '--grid', '--lines'))

    def test_the_planets_are_drawn_as_starchart_render_draws_them(self):
        # A fixed instant with the Moon (a crescent), Saturn and Neptune in the bundled view, by
        # day (few stars to hide them), and one by night with other bodies among the stars.
        for query, instant in [('?planets&time=2027-01-13+20:00Z', '2027-01-13 20:00Z'),
                               ('?planets&lines&time=2026-10-24T21:00-05:00', '2026-10-24 21:00-05:00')]:
            with self.subTest(query=query):
                extra = ['--time', instant] + (['--lines'] if 'lines' in query else [])
                with_planets = browser.render_chart(DATA, '--planets', *extra)
                without = browser.render_chart(DATA, *extra)
                self.assertIsNotNone(differing_pixels(self.page.decode_png(with_planets),
                                                      self.page.decode_png(without)), 'no body in the view')
                self.page.open(query)
                # Every option taken: the status says at most what they chose (the Sun up).
                self.assertNotIn('Not used', self.page.element('status').text)
                self.plot()
                self.assertCanvasIs(with_planets)
                self.page.keys(Keys.F8)
                self.page.wait_for_chart()
                self.assertCanvasIs(without)
                self.page.keys(Keys.F8)
                self.page.wait_for_chart()
                self.assertCanvasIs(with_planets)

    def test_the_crosshairs_name_a_body(self):
        instant = '2027-01-13 20:00Z'
        with_planets = self.page.decode_png(browser.render_chart(DATA, '--planets', '--time', instant))
        without = self.page.decode_png(browser.render_chart(DATA, '--time', instant))
        width, _, pixels = with_planets
        drawn = [i // 4 for i in range(0, len(pixels), 4) if pixels[i:i + 3] != without[2][i:i + 3]]
        named = {}
        for i in drawn:
            x, y = i % width, i // width
            line = browser.render_output(DATA, '--planets', '--time', instant, '--identify', str(x), str(y))
            if 'The selected object is' in line:
                named.setdefault(line.strip(), (x, y))
        self.assertTrue(named, 'no body the crosshairs name')
        self.page.open('?planets&time=2027-01-13+20:00Z')
        self.plot()
        for line, (x, y) in sorted(named.items()):
            with self.subTest(line=line):
                self.page.click_pixel(160, 100)  # a click puts the crosshairs on the chart
                self.page.move_to_pixel(x, y)
                self.page.click_pixel(x, y)
                self.page.wait_for_text('The selected object is')
                self.assertIn(line, self.page.screen_text())
                self.page.click_pixel(x, y)  # back to the chart
                self.page.wait_for_chart()


class LookAroundTest(PageTest):
    """Each way of looking around from the chart leaves a chart that is starchart-render's
    chart of the fields the menu then shows; and the page never goes anywhere on the keys."""
    window = '800,900'

    def menu_fields(self):
        rows = self.page.screen_text().split('\n')[3:11]
        return [row.split(' = ', 1)[1] for row in rows]

    def chart_of_the_menus_fields(self):
        directory = tempfile.mkdtemp(dir=self.scratch)
        shutil.copy(os.path.join(DATA, 'STARS.DAT'), os.path.join(directory, 'STARS.DAT'))
        with open(os.path.join(directory, 'SETUP'), 'w', newline='') as setup:
            setup.write(''.join(field + '\r\n' for field in self.menu_fields()))
        return browser.render_chart(directory)

    def canvas_box(self):
        return self.page.js("var r = document.getElementById('screen').getBoundingClientRect();"
                            "return [r.left, r.top, r.width, r.height]")

    def wheel(self, delta_y):
        left, top, width, height = self.canvas_box()
        self.page.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': 'mouseWheel', 'x': left + width / 2, 'y': top + height / 2, 'deltaX': 0, 'deltaY': delta_y})
        self.page.settle()

    def two_fingers(self, start, end):
        """Two fingers from one pair of places on the canvas (fractions of its size) to another."""
        left, top, width, height = self.canvas_box()
        place = lambda pair: [{'x': left + x * width, 'y': top + y * height, 'id': i}  # noqa: E731
                              for i, (x, y) in enumerate(pair)]
        send = lambda kind, points: self.page.driver.execute_cdp_cmd(  # noqa: E731
            'Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})
        send('touchStart', place(start))
        for step in range(1, 9):
            pair = [(a[0] + (b[0] - a[0]) * step / 8, a[1] + (b[1] - a[1]) * step / 8) for a, b in zip(start, end)]
            send('touchMove', place(pair))
        send('touchEnd', [])
        self.page.settle()

    def test_keys_key_bar_wheel_and_fingers_each_give_the_renderers_chart_of_the_fields(self):
        self.page.open()
        self.page.js("window.kept = []; window.addEventListener('keydown', function (e) {"
                     " window.kept.push([e.key, e.defaultPrevented]); });"
                     "window.marker = 'still here';")
        self.plot()
        first = self.page.canvas_pixels()
        bar = self.page.element('keys')
        look_key = lambda label: [b for b in bar.find_elements(browser.By.CSS_SELECTOR, '[data-group=look] button')  # noqa: E731
                                  if b.text == label][0]
        ways = [
            ('Ctrl+Right', lambda: self.page.chord(Keys.CONTROL, Keys.ARROW_RIGHT), 5),
            ('Ctrl+Up', lambda: self.page.chord(Keys.CONTROL, Keys.ARROW_UP), 6),
            ('Ctrl+PgUp', lambda: self.page.chord(Keys.CONTROL, Keys.PAGE_UP), 7),
            ('Ctrl+PgDn', lambda: self.page.chord(Keys.CONTROL, Keys.PAGE_DOWN), 7),
            ('Ctrl+End', lambda: self.page.chord(Keys.CONTROL, Keys.END), 3),
            ('Ctrl+Home', lambda: self.page.chord(Keys.CONTROL, Keys.HOME), 3),
            ('the wheel away', lambda: self.wheel(-100), 7),
            ('a pinch apart', lambda: self.two_fingers([(0.4, 0.5), (0.6, 0.5)], [(0.3, 0.5), (0.7, 0.5)]), 7),
            ('two fingers dragged left',
             lambda: self.two_fingers([(0.6, 0.4), (0.6, 0.6)], [(0.2, 0.4), (0.2, 0.6)]), 5),
            # The touch showed the key bar.
            ('the key bar\'s left', lambda: look_key('\u25C0').click(), 5),
            ('the key bar\'s +1 h', lambda: look_key('+1 h').click(), 3),
        ]
        with open(os.path.join(DATA, 'SETUP'), newline='') as setup:
            before = setup.read().split('\r\n')[:8]
        for what, do, field in ways:
            with self.subTest(way=what):
                do()
                self.page.wait_for_chart()
                chart = self.page.canvas_pixels()
                self.page.keys('m')
                self.page.wait_for_text('MENU')
                fields = self.menu_fields()
                changed = [i for i in range(8) if fields[i] != before[i]]
                self.assertEqual(changed, [field], (before, fields))
                before = fields
                rendered = self.page.decode_png(self.chart_of_the_menus_fields())
                self.assertIsNone(differing_pixels(chart, rendered), what)
                self.page.keys(Keys.ENTER)  # plot stars again, from the same fields
                self.page.wait_for_chart()
                self.assertIsNone(differing_pixels(self.page.canvas_pixels(), rendered))
        self.assertIsNotNone(differing_pixels(self.page.canvas_pixels(), first))
        # No key went to the browser: no tab switched, nothing scrolled, the page still here.
        # (Ctrl alone is nothing to the page or the browser, and is let be.)
        kept = [key for key in self.page.js('return window.kept') if key[0] != 'Control']
        self.assertTrue(kept and all(prevented for _, prevented in kept), kept)
        self.assertEqual(self.page.js('return window.marker'), 'still here')
        self.assertEqual(self.page.js('return scrollY'), 0)
        self.assertEqual(len(self.page.driver.window_handles), 1)


class MouseTest(PageTest):
    def test_a_click_names_the_star_under_the_crosshairs(self):
        self.page.open()
        self.plot()
        code, x, y = browser.plotted_stars(DATA)[0]
        self.page.click_pixel(160, 100)  # a click puts the crosshairs on the chart
        self.page.move_to_pixel(x, y)
        self.page.click_pixel(x, y)
        self.page.wait_for_text('The selected star is')
        expected = browser.render_output(DATA, '--identify', str(x), str(y))
        for line in expected.splitlines():
            if line.strip():
                self.assertIn(line.strip(), self.page.screen_text())
        self.page.click_pixel(x, y)  # back to the chart, unchanged
        self.page.wait_for_chart()
        self.assertCanvasIs(browser.render_chart(DATA))


class TouchTest(PageTest):
    window = '800,900'

    def test_touch_alone_does_everything_in_the_chart(self):
        self.page.open()
        self.plot()
        stars = browser.plotted_stars(DATA)
        code, x, y = stars[0]
        self.page.tap_pixel(160, 100)  # a tap is a click: crosshairs
        self.assertTrue(self.page.visible('keys'), 'a touch shows the key bar')
        # A drag only moves the crosshairs; a tap where they are names the star.
        self.page.drag_pixels((40, 40), (x, y))
        self.assertEqual(self.page.screen_text().strip(), '')
        self.page.tap_pixel(x, y)
        self.page.wait_for_text('The selected star is')
        expected = browser.render_output(DATA, '--identify', str(x), str(y))
        self.assertIn(expected.strip().splitlines()[0].strip(), self.page.screen_text())
        self.page.tap_pixel(x, y)
        self.page.wait_for_chart()
        # The key bar's M goes back to the menu.
        self.page.element('keys').find_element(browser.By.CSS_SELECTOR, '[data-code=KeyM]').click()
        self.page.wait_for_text('MENU')

    def test_the_key_bar_and_the_phones_keyboard_edit_a_field(self):
        self.page.open()
        self.page.tap_pixel(300, 190)  # on the menu: does nothing but show the key bar
        bar = self.page.element('keys')
        key = lambda code: bar.find_element(browser.By.CSS_SELECTOR, '[data-code=%s]' % code)  # noqa: E731
        key('ArrowDown').click()
        self.page.settle()
        key('Enter').click()  # longitude: the program waits for a typed line
        self.page.settle()
        self.page.wait_until(lambda: self.page.js("return document.activeElement.id") == 'typing',
                             'the hidden text input to take the focus')
        # What a phone's keyboard types arrives as text input, not as key presses.
        self.page.driver.execute_cdp_cmd('Input.insertText', {'text': '123.9'})
        key('Backspace').click()
        self.page.driver.execute_cdp_cmd('Input.insertText', {'text': '5'})
        key('Enter').click()
        self.page.settle()
        self.assertIn('longitude = 123.5', self.page.screen_text())


class FilesTest(PageTest):
    def test_a_saved_setup_is_there_after_a_reload(self):
        self.page.open()
        self.page.keys(Keys.ENTER)
        self.page.keys('51.5', Keys.ENTER)
        self.assertIn('latitude = 51.5', self.page.screen_text())
        self.page.keys(*([Keys.DOWN] * 8), Keys.ENTER)  # save setup
        self.page.wait_until(lambda: 'kept in this browser' in self.page.element('status').text,
                             'the setup to be kept')
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')
        self.assertIn('latitude = 51.5', self.page.screen_text())
        self.page.press_button('download-setup')
        name, setup = self.page.wait_for_download('SETUP')
        self.assertEqual(setup.split(b'\r\n')[0], b'51.5')
        with open(os.path.join(DATA, 'SETUP'), 'rb') as f:
            self.assertEqual(setup.split(b'\r\n')[1:], f.read().split(b'\r\n')[1:])

    def leave_no_room(self):
        """Cuts the browser's own storage quota for the site to one byte, so that IndexedDB
        refuses to keep anything as a full disk would; gives the site."""
        origin = self.page.site.url.rsplit('/', 1)[0]
        self.page.driver.execute_cdp_cmd('Storage.overrideQuotaForOrigin', {'origin': origin, 'quotaSize': 1})
        return origin

    def save_setup_without_room(self):
        """Saves latitude 51.5 where the browser has no room for it; gives the site."""
        origin = self.leave_no_room()
        self.page.open()
        self.page.keys(Keys.ENTER)
        self.page.keys('51.5', Keys.ENTER)
        self.page.keys(*([Keys.DOWN] * 8), Keys.ENTER)  # save setup
        self.page.wait_until(lambda: 'not kept' in self.page.element('status').text,
                             'the page to say the setup was not kept')
        return origin

    def test_a_setup_the_browser_cannot_keep_is_told_and_kept_in_the_program(self):
        origin = self.save_setup_without_room()
        status = lambda: self.page.element('status').text  # noqa: E731
        self.assertIn('no room left', status())
        # The program goes on with the setup it saved, and the saved file can be downloaded.
        self.assertIn('latitude = 51.5', self.page.screen_text())
        self.page.press_button('download-setup')
        _, setup = self.page.wait_for_download('SETUP')
        self.assertEqual(setup.split(b'\r\n')[0], b'51.5')
        # With room again, the next save keeps it: nothing was lost on the way.
        self.page.driver.execute_cdp_cmd('Storage.overrideQuotaForOrigin', {'origin': origin})
        self.page.keys(Keys.ENTER)
        self.page.wait_until(lambda: 'kept in this browser' in status() and 'not' not in status(),
                             'the setup to be kept')
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')
        self.assertIn('latitude = 51.5', self.page.screen_text())

    def test_a_setup_not_kept_is_gone_after_a_reload_as_the_page_said(self):
        self.save_setup_without_room()
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')
        self.assertIn('latitude = 40.0', self.page.screen_text())

    def test_an_opened_catalogue_not_kept_is_used_until_the_page_closes(self):
        stars = os.path.join(FIXTURES, 'app', 'STARS.DAT')
        self.leave_no_room()
        self.page.open()
        self.page.open_file('stars-file', stars)
        self.page.wait_until(lambda: 'did not keep it' in self.page.element('status').text,
                             'the page to say the file was not kept')
        self.page.wait_for_text('MENU')
        self.plot()
        self.assertCanvasIs(browser.render_chart(self.files(stars, os.path.join(DATA, 'SETUP'))))
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')
        self.plot()
        self.assertCanvasIs(browser.render_chart(DATA))

    def test_an_opened_catalogue_changes_the_chart_until_the_bundled_files_come_back(self):
        stars = os.path.join(FIXTURES, 'app', 'STARS.DAT')
        self.page.open()
        self.page.open_file('stars-file', stars)
        self.page.wait_until(lambda: 'Opened' in self.page.element('status').text, 'the file to be opened')
        self.page.wait_for_text('MENU')
        self.plot()
        own = browser.render_chart(self.files(stars, os.path.join(DATA, 'SETUP')))
        self.assertNotEqual(own, browser.render_chart(DATA))
        self.assertCanvasIs(own)
        # Kept like a saved setup: still there after a reload.
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')
        self.plot()
        self.assertCanvasIs(own)
        self.page.press_button('bundled-files')
        self.page.wait_until(lambda: 'bundled' in self.page.element('status').text, 'the bundled files')
        self.page.wait_for_text('MENU')
        self.plot()
        self.assertCanvasIs(browser.render_chart(DATA))

    def test_an_opened_setup_is_read_at_the_start(self):
        setup = os.path.join(FIXTURES, 'app', 'SETUP')
        self.page.open()
        self.page.open_file('setup-file', setup)
        self.page.wait_for_text('latitude = 90.0')
        self.plot()
        self.assertCanvasIs(browser.render_chart(self.files(os.path.join(DATA, 'STARS.DAT'), setup)))

    def test_a_picture_of_the_screen_is_the_screen_enlarged(self):
        self.page.open()
        self.plot()
        self.page.keys(Keys.F12)
        name, png = self.page.wait_for_download('.png')
        self.assertRegex(name, r'^starchart-\d{8}-\d{6}\.png$')
        width, height, pixels = self.page.decode_png(png)
        self.assertEqual((width, height), (1600, 1200))
        _, _, chart = self.page.canvas_pixels()
        # Each chart pixel is a 5x6 block of the picture.
        for x, y in [(0, 0), (160, 100), (319, 199), (37, 151)]:
            picture = (y * 6 * 1600 + x * 5) * 4
            self.assertEqual(pixels[picture:picture + 3], chart[(y * 320 + x) * 4:(y * 320 + x) * 4 + 3])


# Puts entries into a database of the page's site, as another page of the same site (or the
# page's older version) could leave them: arguments[0] the database, [1] its version or 0,
# [2] the store, [3] [key, value] pairs; values with 'bytes' get them as a Uint8Array.
PUT_ENTRIES = """
var done = arguments[arguments.length - 1];
var request = arguments[1] ? indexedDB.open(arguments[0], arguments[1]) : indexedDB.open(arguments[0]);
var storeName = arguments[2], pairs = arguments[3];
request.onupgradeneeded = function () {
  if (storeName && !request.result.objectStoreNames.contains(storeName)) {
    var store = request.result.createObjectStore(storeName);
    if (storeName === 'FILE_DATA') store.createIndex('timestamp', 'timestamp', { unique: false });
  }
};
request.onerror = function () { done('cannot open: ' + request.error); };
request.onsuccess = function () {
  var db = request.result;
  if (!pairs.length) { db.close(); done('ok'); return; }
  var t = db.transaction([storeName], 'readwrite');
  pairs.forEach(function (pair) {
    var value = pair[1];
    if (value && value.bytes) { value.contents = new Uint8Array(value.bytes); delete value.bytes; }
    if (value && value.timestamp) value.timestamp = new Date(value.timestamp);
    t.objectStore(storeName).put(value, pair[0]);
  });
  t.oncomplete = function () { db.close(); done('ok'); };
  t.onabort = function () { db.close(); done('aborted: ' + t.error); };
};
"""

# The keys of a database's store, or null when there is no such store.
STORE_KEYS = """
var done = arguments[arguments.length - 1];
var request = indexedDB.open(arguments[0]);
var storeName = arguments[1];
request.onupgradeneeded = function () { request.transaction.abort(); };
request.onerror = function () { done(null); };
request.onsuccess = function () {
  var db = request.result;
  if (!db.objectStoreNames.contains(storeName)) { db.close(); done(null); return; }
  var keys = db.transaction([storeName]).objectStore(storeName).getAllKeys();
  keys.onsuccess = function () { db.close(); done(keys.result.map(String)); };
};
"""

DELETE_DATABASE = """
var done = arguments[arguments.length - 1];
var request = indexedDB.deleteDatabase(arguments[0]);
request.onsuccess = function () { done('ok'); };
request.onerror = function () { done('error'); };
request.onblocked = function () { done('blocked'); };
"""

DIRECTORY_MODE = 0o40777
FILE_MODE = 0o100666


class StorageTest(PageTest):
    """The page's own files in the browser's real IndexedDB, with what a hostile or faulty
    neighbour of the same site, or the page's older version, leaves there."""

    def status(self):
        return self.page.element('status').text

    def put(self, database, version, store, pairs):
        result = self.page.driver.execute_async_script(PUT_ENTRIES, database, version, store, pairs)
        self.assertEqual(result, 'ok')

    def keys(self, database, store):
        return self.page.driver.execute_async_script(STORE_KEYS, database, store)

    def save_latitude(self, latitude):
        self.page.keys(Keys.ENTER)
        self.page.keys(latitude, Keys.ENTER)
        self.page.keys(*([Keys.DOWN] * 8), Keys.ENTER)  # save setup
        self.page.wait_until(lambda: 'kept in this browser' in self.status(), 'the setup to be kept')

    def reload(self):
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')

    def test_an_entry_that_is_no_file_is_set_aside_and_the_bundled_file_used(self):
        stars = os.path.join(FIXTURES, 'app', 'STARS.DAT')
        cases = [
            # What the page's own database can hold at a file's name: a directory's entry as the
            # old file system library made them, a string, a number, an object with no bytes.
            ('SETUP', {'timestamp': 0, 'mode': DIRECTORY_MODE}),
            ('STARS.DAT', {'timestamp': 0, 'mode': DIRECTORY_MODE}),
            ('SETUP', 'latitude 51.5'),
            ('STARS.DAT', 7),
            ('SETUP', {'contents': [1, 2, 3]}),
        ]
        self.page.open()
        for name, entry in cases:
            with self.subTest(name=name, entry=entry):
                self.put('starchart-files', 0, 'files', [[name, entry]])
                self.reload()
                self.assertIn('The %s this browser kept for the page is no file it can read: it was set aside'
                              % name, self.status())
                self.assertIn('latitude = 40.0', self.page.screen_text())
                self.plot()
                self.assertCanvasIs(browser.render_chart(DATA))
                self.page.keys('m')
                self.page.wait_for_text('MENU')
                self.assertIn('set aside: ' + name, self.keys('starchart-files', 'files'))
                self.assertNotIn(name, self.keys('starchart-files', 'files'))
                # Set aside once: the next visit is a plain one.
                self.reload()
                self.assertEqual(self.status(), '')
        # Every button works after it.
        self.page.press_button('bundled-files')
        self.page.wait_until(lambda: 'Back to the bundled' in self.status(), 'the bundled files')
        self.page.wait_for_text('MENU')
        self.page.open_file('stars-file', stars)
        self.page.wait_until(lambda: 'Opened' in self.status(), 'the catalogue to be opened')
        self.page.wait_for_text('MENU')
        self.page.open_file('setup-file', os.path.join(FIXTURES, 'app', 'SETUP'))
        self.page.wait_for_text('latitude = 90.0')
        self.page.keys(Keys.UP, Keys.ENTER)  # quit
        self.page.wait_until(lambda: self.page.visible('ended'), 'the end')
        self.page.press_button('start-again')
        self.page.wait_for_text('latitude = 90.0')

    def test_the_old_databases_files_move_into_the_pages_own_once(self):
        with open(os.path.join(DATA, 'SETUP'), 'rb') as f:
            setup = b'51.5' + f.read()[4:]
        self.page.open()
        self.assertEqual(self.page.driver.execute_async_script(DELETE_DATABASE, 'starchart-files'), 'ok')
        # As the page's older version kept them: a saved setup, and a catalogue whose entry
        # says it is a directory.
        self.put('/saved', 21, 'FILE_DATA', [
            ['/saved/SETUP', {'timestamp': 1, 'mode': FILE_MODE, 'bytes': list(setup)}],
            ['/saved/STARS.DAT', {'timestamp': 1, 'mode': DIRECTORY_MODE, 'bytes': [65]}],
            ['/saved/OTHER', {'timestamp': 1, 'mode': FILE_MODE, 'bytes': [66]}],
        ])
        self.reload()
        self.assertIn('latitude = 51.5', self.page.screen_text())
        self.assertIn('The STARS.DAT this browser kept for the page is no file it can read: it was left where '
                      'it was', self.status())
        moved = os.path.join(self.scratch, 'SETUP')
        with open(moved, 'wb') as f:
            f.write(setup)
        self.plot()
        self.assertCanvasIs(browser.render_chart(self.files(os.path.join(DATA, 'STARS.DAT'), moved)))
        self.page.keys('m')
        self.page.wait_for_text('MENU')
        # The setup moved; what was no file, and what is not the page's, stayed.
        self.assertEqual(sorted(self.keys('/saved', 'FILE_DATA')), ['/saved/OTHER', '/saved/STARS.DAT'])
        self.assertIn('SETUP', self.keys('starchart-files', 'files'))
        self.reload()
        self.assertIn('latitude = 51.5', self.page.screen_text())
        self.assertEqual(self.status(), '')

    def test_each_tab_changes_only_its_own_files(self):
        stars = os.path.join(FIXTURES, 'app', 'STARS.DAT')
        self.page.open()
        first = self.page.driver.current_window_handle
        self.page.driver.switch_to.new_window('tab')
        self.page.open()
        second = self.page.driver.current_window_handle
        self.page.driver.switch_to.window(first)
        self.page.open_file('stars-file', stars)
        self.page.wait_until(lambda: 'Opened' in self.status(), 'the catalogue to be opened')
        # The second tab, open since before, saves its setup.
        self.page.driver.switch_to.window(second)
        self.save_latitude('51.5')
        self.page.driver.switch_to.window(first)
        self.reload()
        self.assertIn('latitude = 51.5', self.page.screen_text())
        own_setup = os.path.join(self.scratch, 'SETUP')
        self.page.press_button('download-setup')
        _, saved = self.page.wait_for_download('SETUP')
        with open(own_setup, 'wb') as f:
            f.write(saved)
        self.plot()
        self.assertCanvasIs(browser.render_chart(self.files(stars, own_setup)))

    def test_a_browser_that_keeps_nothing_still_gives_the_program(self):
        cases = [
            ('no IndexedDB at all', "Object.defineProperty(window, 'indexedDB', { value: undefined });",
             'this browser has no IndexedDB'),
            ('an IndexedDB that is null', "Object.defineProperty(window, 'indexedDB', { value: null });",
             'this browser has no IndexedDB'),
            ('one that throws', "IDBFactory.prototype.open = function () { throw new DOMException("
                                "'refused', 'SecurityError'); };", 'SecurityError: refused'),
        ]
        for what, script, why in cases:
            with self.subTest(what):
                added = self.page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': script})
                try:
                    self.page.open()
                    self.assertIn('This browser keeps no files for the page (%s)' % why, self.status())
                    self.page.keys(Keys.ENTER)
                    self.page.keys('51.5', Keys.ENTER)
                    self.page.keys(*([Keys.DOWN] * 8), Keys.ENTER)  # save setup
                    self.page.wait_until(lambda: 'SETUP was not kept in this browser' in self.status(),
                                         'the page to say the setup was not kept')
                    self.assertIn('latitude = 51.5', self.page.screen_text())
                finally:
                    self.page.driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                                                     {'identifier': added['identifier']})

    def test_a_database_of_a_newer_version_is_used_or_given_the_pages_store(self):
        # Raised to version 1000 by another page of the site: with the page's store in it, and
        # made anew at that version without it.
        for keep_store in (True, False):
            with self.subTest(keep_store=keep_store):
                self.page.open()
                self.assertEqual(self.page.driver.execute_async_script(DELETE_DATABASE, 'starchart-files'), 'ok')
                self.put('starchart-files', 1000, 'files' if keep_store else None, [])
                self.reload()
                self.assertEqual(self.status(), '')
                self.save_latitude('51.5' if keep_store else '12.5')
                self.reload()
                self.assertIn('latitude = ' + ('51.5' if keep_store else '12.5'), self.page.screen_text())


class EndTest(PageTest):
    def test_quit_leaves_a_blank_screen_and_offers_a_start_again(self):
        self.page.open()
        self.page.keys(Keys.UP, Keys.ENTER)  # up from latitude: "quit"
        self.page.wait_until(lambda: self.page.visible('ended'), 'the end')
        self.assertEqual(self.page.screen_text().strip(), '')
        self.assertIn('ended', self.page.element('ended').text)
        self.page.keys('x')  # keys after the end start nothing and hang nothing
        self.page.press_button('start-again')
        self.page.wait_for_text('MENU')
        self.assertFalse(self.page.visible('ended'))

    def test_ctrl_c_stops_the_program_as_ctrl_break_does(self):
        self.page.open()
        self.page.chord(Keys.CONTROL, 'c')
        self.page.wait_until(lambda: self.page.visible('ended'), 'the end')
        self.assertIn('^C', self.page.screen_text())
        self.page.press_button('start-again')
        self.page.wait_for_text('MENU')

    def test_ctrl_break_stops_the_program_keeping_its_screen(self):
        # Ctrl+Pause as the keyboard gives it to Chromium on X and Windows ("Cancel", key 3),
        # and as a driver types it: the window takes Ctrl with the Pause key as Break.
        chords = [('Cancel', lambda: self.page.raw_key('Pause', 'Cancel', 3, ctrl=True)),
                  ('Pause', lambda: self.page.chord(Keys.CONTROL, Keys.PAUSE))]
        self.page.open()
        self.page.js("window.breaks = []; window.addEventListener('keydown', function (e) {"
                     " if (e.code === 'Pause') breaks.push([e.key, e.ctrlKey, e.defaultPrevented]); });")
        for key, press in chords:
            with self.subTest(key=key):
                text = self.page.screen_text().splitlines()
                width, height, pixels = self.page.canvas_pixels()
                press()
                self.page.wait_until(lambda: self.page.visible('ended'), 'the end')
                self.assertEqual(self.page.js('return breaks.pop()'), [key, True, True])
                self.assertIn('Ctrl-Break', self.page.element('ended').text)
                # The screen stays as the program left it: "^C" at the cursor, and the rest
                # as it was, cell for cell and pixel for pixel.
                ended = self.page.screen_text().splitlines()
                changed = [row for row in range(len(text)) if text[row] != ended[row]]
                self.assertEqual(len(changed), 1, changed)
                row = changed[0]
                column = ended[row].index('^C')
                self.assertEqual(ended[row], text[row][:column] + '^C' + text[row][column + 2:])
                after = self.page.canvas_pixels()
                self.assertEqual(after[:2], (width, height))
                cells = [(i // 4 % width // 8, i // 4 // width // 16) for i in range(0, len(pixels), 4)
                         if pixels[i:i + 3] != after[2][i:i + 3]]
                self.assertTrue(cells, 'the caret and C drawn')
                self.assertLessEqual(set(cells), {(column, row), (column + 1, row)})
                self.page.press_button('start-again')
                self.page.wait_for_text('MENU')
                self.assertFalse(self.page.visible('ended'))
        self.plot()  # the program started again works as at first
        self.assertCanvasIs(browser.render_chart(DATA))

    def test_a_run_time_error_stays_on_the_screen(self):
        self.page.open()
        # A catalogue gone from the browser's files, as a failing disk would lose it.
        self.page.js("FS.unlink('/bundled/STARS.DAT')")
        self.page.press_button('bundled-files')
        self.page.wait_until(lambda: self.page.visible('ended'), 'the end')
        self.assertIn('Runtime error 002', self.page.screen_text())
        self.assertIn('run-time error 2', self.page.element('ended').text)


class AddressTest(PageTest):
    zone = 'America/New_York'

    def setUp(self):
        self.page = Browser(site, self.window, self.zone)
        self.addCleanup(self.page.close)

    def test_the_query_sets_the_fields_as_the_options_do(self):
        self.page.open('?lat=51.5&lon=0.1W&look=180,30&zoom=2')
        text = self.page.screen_text()
        for field in ['latitude = 51.5', 'longitude =   0.1', 'azimuth = 180.0', 'altitude = 30.0',
                      'zoom =  2.0', 'date = 1/15/27']:
            self.assertIn(field, text)

    def test_a_local_time_takes_the_browsers_zone_and_its_summer_time(self):
        # The clock of the browser's zone: New York keeps EST in winter and EDT in summer.
        for query, date, time_text, zone in [('?time=2027-07-01+22:00', '7/1/27', '10:00 PM', 'EDT'),
                                             ('?time=2027-01-10T06:30', '1/10/27', '06:30 AM', 'EST'),
                                             ('?time=2027-07-01+22:00Z', '7/1/27', '10:00 PM', 'GMT')]:
            with self.subTest(query=query):
                self.page.open(query)
                text = self.page.screen_text()
                self.assertIn('date = ' + date, text)
                self.assertIn('time = ' + time_text, text)
                self.assertIn('time zone = ' + zone, text)

    def test_a_link_shows_tonights_sky_at_a_place(self):
        self.page.open('?place=Paris&time=2027-06-21+23:00')
        text = self.page.screen_text()
        self.assertIn('latitude = 48.9', text)
        # Paris keeps summer time then, two hours ahead of Greenwich: no zone of the setup's,
        # so the setup keeps Greenwich time.
        self.assertIn('date = 6/21/27', text)
        self.assertIn('time = 09:00 PM', text)
        self.assertIn('time zone = GMT', text)

    def test_accented_names_are_found_as_natively(self):
        # The page folds accents through the program's own table, as every build does.
        for query, fields in [('?place=S%C3%A3o%20Paulo', ['latitude = -24.', 'longitude =  46.6']),
                              ('?place=Sao+Paulo', ['latitude = -24.', 'longitude =  46.6']),
                              ('?place=M%C3%BCnchen', ['latitude = 48.1', 'longitude = 348.4']),
                              ('?place=Paris&time=2027-01-15+21:00&find=B%C3%A9telgeuse',
                               ['azimuth = 136.7', 'altitude = 40.7'])]:
            with self.subTest(query=query):
                self.page.open(query)
                text = self.page.screen_text()
                for field in fields:
                    self.assertIn(field, text)
                self.assertNotIn('Not used', self.page.element('status').text)

    def test_now_is_the_browsers_clock(self):
        self.page.open('?now')
        today = datetime.datetime.now(zoneinfo.ZoneInfo(self.zone))
        self.assertIn('date = %d/%d/%02d' % (today.month, today.day, today.year % 100), self.page.screen_text())

    def test_options_it_cannot_use_are_told_and_the_program_starts_without_them(self):
        self.page.open('?lat=north&zoom=3')
        self.assertIn("Not used from the address: --lat 'north'", self.page.element('status').text)
        # The others are taken.
        self.assertIn('latitude = 40.0', self.page.screen_text())
        self.assertIn('zoom =  3.0', self.page.screen_text())


class RefusedOptionTest(PageTest):
    """An option of the address the program cannot use is named with its reason, and the
    program starts with the others."""

    def status(self):
        return self.page.element('status').text

    def test_a_refused_option_leaves_the_others(self):
        self.page.driver.get(site.url + '?place=Paris&time=2027-06-21+23:00&frobnicate&zoom=99&plot')
        self.page.wait_for_chart()
        status = self.status()
        self.assertIn('Not used from the address: --frobnicate: no such option', status)
        self.assertIn("Not used from the address: --zoom '99'", status)
        self.assertCanvasIs(browser.render_chart(DATA, '--place', 'Paris', '--time', '2027-06-21 23:00'))

    def test_a_star_to_find_below_the_horizon_is_named_and_the_program_starts_without_it(self):
        self.page.open('?find=Polaris&lat=-45')
        self.assertIn("Not used from the address: --find 'Polaris'", self.status())
        self.assertIn('below the horizon', self.status())
        self.assertIn('latitude = -45.', self.page.screen_text())
        self.assertFalse(self.page.visible('ended'))
        # "quit", then "Start again": the menu comes back, without the star.
        self.page.keys(Keys.UP, Keys.ENTER)
        self.page.wait_until(lambda: self.page.visible('ended'), 'the end')
        self.page.press_button('start-again')
        self.page.wait_for_text('MENU')
        self.assertIn('latitude = -45.', self.page.screen_text())

    def test_a_star_the_opened_catalogue_lacks_is_named_and_the_program_starts_without_it(self):
        stars = os.path.join(self.scratch, 'STARS.DAT')
        with open(os.path.join(DATA, 'STARS.DAT'), 'rb') as f, open(stars, 'wb') as out:
            out.write(b''.join(line for line in f.read().splitlines(True) if not line.startswith(b'ALPCMA')))
        self.page.open('?find=Sirius&time=2027-01-16T03:00Z')
        self.assertNotIn('Not used', self.status())
        self.page.open_file('stars-file', stars)
        self.page.wait_until(lambda: "--find 'Sirius'" in self.status(), 'the star to find named')
        self.page.wait_for_text('MENU')
        self.assertFalse(self.page.visible('ended'))
        self.plot()
        self.assertCanvasIs(browser.render_chart(self.files(stars, os.path.join(DATA, 'SETUP')),
                                                 '--time', '2027-01-16T03:00Z'))


class HereTest(PageTest):
    zone = 'Australia/Sydney'
    position = (-33.8688, 151.2093)

    def setUp(self):
        self.page = Browser(site, self.window, self.zone)
        self.addCleanup(self.page.close)
        self.scratch = tempfile.mkdtemp(prefix='starchart-web-files-')
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.origin = site.url.rsplit('/', 1)[0]

    def allow(self):
        self.page.driver.execute_cdp_cmd('Browser.grantPermissions',
                                         {'origin': self.origin, 'permissions': ['geolocation']})
        self.page.driver.execute_cdp_cmd('Emulation.setGeolocationOverride', {
            'latitude': self.position[0], 'longitude': self.position[1], 'accuracy': 20})

    def position_options(self):
        return ['--lat', '%.4f' % self.position[0], '--lon', '%.4f' % self.position[1]]

    def test_here_tonight_shows_tonights_sky_where_the_device_is(self):
        self.allow()
        self.page.driver.get(site.url + '?here&tonight&plot')
        self.page.wait_for_chart()
        # Tonight's chart there, with the clock of the browser's zone, as the renderer draws it.
        self.assertCanvasIs(browser.render_chart(DATA, '--tonight', *self.position_options(), zone=self.zone))
        self.assertIn('Here: latitude -33.8688, longitude 151.2093', self.page.element('status').text)

    def test_the_here_button_starts_the_program_again_where_the_device_is(self):
        self.allow()
        self.page.open('?time=2027-01-15+21:00')
        self.assertIn('latitude = 40.0', self.page.screen_text())
        self.page.press_button('here')
        self.page.wait_for_text('latitude = -34.')
        self.assertIn('here', self.page.js('return location.search'))
        self.plot()
        self.assertCanvasIs(browser.render_chart(DATA, '--time', '2027-01-15 21:00', *self.position_options(),
                                                 zone=self.zone))

    def test_a_refused_position_is_told_and_the_zones_place_taken(self):
        self.page.driver.execute_cdp_cmd('Browser.setPermission', {
            'origin': self.origin, 'permission': {'name': 'geolocation'}, 'setting': 'denied'})
        self.page.open('?here&time=2027-01-15+21:00')
        self.assertIn('the permission to use it was refused', self.page.element('status').text)
        self.plot()
        # As --here does natively: the principal place of the machine's zone.
        self.assertCanvasIs(browser.render_chart(DATA, '--here', '--time', '2027-01-15 21:00', zone=self.zone))


    def test_on_plain_http_the_page_says_so_and_takes_the_zones_place(self):
        address = browser.outside_address()
        if address is None:
            self.skipTest('this machine has no address but the loopback one')
        outside = Site(address=address)
        self.addCleanup(outside.close)
        # Even with a position to give (the browser grants no permission there at all), plain
        # http gets none.
        self.page.driver.execute_cdp_cmd('Emulation.setGeolocationOverride', {
            'latitude': self.position[0], 'longitude': self.position[1], 'accuracy': 20})
        self.page.driver.get(outside.url + '?here&time=2027-01-15+21:00')
        self.page.wait_for_text('MENU')
        self.assertFalse(self.page.js('return isSecureContext'))
        self.assertIn('only to a page on https or on this computer', self.page.element('status').text)
        self.plot()
        self.assertCanvasIs(browser.render_chart(DATA, '--here', '--time', '2027-01-15 21:00', zone=self.zone))
        # Nor is the page kept for a visit without network there.
        self.assertFalse(self.page.js("return 'serviceWorker' in navigator && !!navigator.serviceWorker.controller"))


class OfflineTest(PageTest):
    def wait_until_kept(self):
        self.page.wait_until(lambda: self.page.driver.execute_async_script(
            "var done = arguments[0];"
            "if (!navigator.serviceWorker.controller) { done(false); return; }"
            "caches.keys().then(function (names) { done(names.length === 1 ? names[0] : false); });"),
            'the service worker to keep the page', timeout=20)
        return self.page.driver.execute_async_script(
            "var done = arguments[0]; caches.keys().then(done);")

    def test_after_one_visit_the_page_starts_with_no_network(self):
        own = Site()
        self.addCleanup(own.close)
        self.page.driver.get(own.url)
        self.page.wait_for_text('MENU')
        self.wait_until_kept()
        # Nothing came from any other host.
        self.assertEqual(self.page.js("return performance.getEntriesByType('resource').filter(function (e) {"
                                      " return new URL(e.name).origin !== location.origin; }).length"), 0)
        own.close()
        with self.assertRaises(OSError):
            urllib.request.urlopen(own.url, timeout=2)
        self.page.driver.get(own.url + '?lat=51.5')
        self.page.wait_for_text('MENU')
        self.assertIn('latitude = 51.5', self.page.screen_text())
        self.plot()
        self.assertCanvasIs(browser.render_chart(DATA, '--lat', '51.5'))

    def test_a_new_build_replaces_the_kept_files_and_says_so(self):
        directory = tempfile.mkdtemp(dir=self.scratch)
        shutil.copytree(browser.SITE, directory, dirs_exist_ok=True)
        own = Site(directory)
        self.addCleanup(own.close)
        self.page.driver.get(own.url)
        self.page.wait_for_text('MENU')
        first = self.wait_until_kept()
        # A new build: the program's script changed, and with it its name and the worker.
        old = [n for n in os.listdir(directory) if n.startswith('starchart.') and n.endswith('.js')]
        self.assertEqual(len(old), 1)
        new = 'starchart.0123456789abcdef.js'
        with open(os.path.join(directory, old[0])) as f:
            script = f.read()
        os.remove(os.path.join(directory, old[0]))
        with open(os.path.join(directory, new), 'w') as f:
            f.write(script + '\n// a new build\n')
        for name in ['index.html', 'service-worker.js']:
            path = os.path.join(directory, name)
            with open(path) as f:
                text = f.read().replace(old[0], new)
            if name == 'service-worker.js':
                text = text.replace("var version = '", "var version = 'new-")
            with open(path, 'w') as f:
                f.write(text)
        self.page.driver.refresh()
        self.page.wait_for_text('MENU')
        self.page.wait_until(lambda: self.page.visible('update'), 'the new version to be told', timeout=20)
        self.assertEqual(self.page.element('update').text, 'A new version is ready: reload')
        self.page.press_button('reload')
        self.page.wait_for_text('MENU')
        self.assertIn(new, self.page.js("return Array.from(document.scripts, function (s) { return s.src; }).join()"))
        kept = self.wait_until_kept()
        self.assertNotEqual(kept, first)
        names = self.page.driver.execute_async_script(
            "var done = arguments[0]; caches.keys().then(function (k) { return caches.open(k[0]); })"
            ".then(function (c) { return c.keys(); }).then(function (r) { done(r.map(function (q) { return q.url; })); });")
        self.assertTrue(any(n.endswith(new) for n in names), names)
        self.assertFalse(any(n.endswith(old[0]) for n in names), names)

    def test_the_manifest_names_the_page_and_its_icons(self):
        self.page.open()
        href = self.page.js("return document.querySelector('link[rel=manifest]').href")
        with urllib.request.urlopen(href) as response:
            manifest = json.load(response)
        self.assertEqual(manifest['name'], 'starchart')
        self.assertEqual(manifest['short_name'], 'starchart')
        self.assertEqual(manifest['display'], 'standalone')
        self.assertEqual(urllib.parse.urljoin(href, manifest['start_url']), site.url)
        background = self.page.js("return getComputedStyle(document.body).backgroundColor")
        self.assertEqual(background, 'rgb(0, 0, 0)')
        self.assertEqual(manifest['background_color'], '#000000')
        self.assertEqual(manifest['theme_color'], '#000000')
        sizes = {}
        for icon in manifest['icons']:
            with urllib.request.urlopen(urllib.parse.urljoin(href, icon['src'])) as response:
                width, height, pixels = self.page.decode_png(response.read())
            self.assertEqual(icon['sizes'], '%dx%d' % (width, height))
            # The package's icon: the chart's black sky and its green frame among its colours.
            colours = {pixels[i:i + 3] for i in range(0, len(pixels), 4 * 7)}
            self.assertIn(bytes([0, 0, 0]), colours)
            self.assertIn(bytes([0x00, 0xAA, 0x00]), colours)
            sizes[width] = icon['type']
        self.assertEqual(sizes, {192: 'image/png', 512: 'image/png'})

    def test_numbers_that_are_no_numbers_are_refused(self):
        for query, named in [('?lon=nan', "--lon 'nan'"), ('?zoom=inf', "--zoom 'inf'"),
                             ('?look=180,nan', "--look '180' 'nan'"), ('?lat=nanS', "--lat 'nanS'")]:
            with self.subTest(query=query):
                self.page.open(query)
                self.assertIn('Not used from the address: ' + named, self.page.element('status').text)
                self.assertIn('longitude =  75.2', self.page.screen_text())
                self.assertIn('zoom =  0.5', self.page.screen_text())

    def test_help_names_the_options_and_the_program_starts(self):
        self.page.open('?help&lat=10')
        status = self.page.element('status').text
        self.assertIn('The address takes ', status)
        self.assertIn(' now, time=TIME, lat=DEG, lon=DEG', status)
        self.assertIn('look=AZ,ALT', status)
        self.assertNotIn('caught in your main', status)
        self.assertIn('latitude = 10.0', self.page.screen_text())


class FirefoxTest(unittest.TestCase):
    window = (1280, 1024)

    def test_firefox_draws_the_menu_as_chromium_does(self):
        if not firefox_screenshot.FIREFOX:
            self.skipTest('firefox-esr is not installed: scripts/install-deps web-test could not install it')
        png, box, messages = firefox_screenshot.screenshot(self.window)
        self.assertIsNotNone(box, 'the page in Firefox never showed the menu')
        self.assertEqual(messages, [])
        # What Chromium's canvas holds at the menu, and Firefox's picture decoded by Chromium.
        chromium = Browser(site, '%d,%d' % self.window)
        self.addCleanup(chromium.close)
        chromium.open()
        width, height, menu = chromium.canvas_pixels()
        shot_width, shot_height, shot = chromium.decode_png(png)
        self.assertEqual((shot_width, shot_height), self.window)
        left, top, box_width, box_height = box
        self.assertAlmostEqual(box_width / box_height, 4 / 3, places=2)
        # Each pixel of the canvas where Firefox shows it: at its middle on the screen.
        wrong = []
        for y in range(height):
            shown_y = int(top + (y + 0.5) * box_height / height)
            for x in range(width):
                shown_x = int(left + (x + 0.5) * box_width / width)
                at = (shown_y * shot_width + shown_x) * 4
                if shot[at:at + 3] != menu[(y * width + x) * 4:(y * width + x) * 4 + 3]:
                    wrong.append((x, y))
        self.assertEqual(wrong[:10], [], '%d of the menu\'s pixels differ in Firefox' % len(wrong))
        self.assertEqual(chromium.console(), [])


class CreditsTest(PageTest):
    def test_the_page_links_the_licences_of_what_it_holds(self):
        self.page.open()
        links = self.page.js("return Array.from(document.querySelectorAll('#credits a'), a => a.href);")
        texts = {}
        for link in links:
            with urllib.request.urlopen(link) as response:
                texts[link.rsplit('/', 1)[1]] = response.read().decode()
        self.assertEqual(sorted(texts), ['copyright.txt', 'erfa-licence.txt'])
        for holder in ('License: GPL-3+', 'University of Cincinnati', 'Howard Hinnant', "Stellarium's team",
                       'GeoNames'):
            self.assertIn(holder, texts['copyright.txt'])
        self.assertIn('Redistribution and use in source and binary forms', texts['erfa-licence.txt'])


class BudgetTest(PageTest):
    def test_the_page_is_at_most_a_megabyte(self):
        total = sum(os.path.getsize(os.path.join(root, name))
                    for root, _, names in os.walk(browser.SITE) for name in names)
        self.assertLessEqual(total, 1000 * 1000)

    def test_a_host_that_unpacks_the_code_on_the_way_serves_the_same_page(self):
        unpacking = Site(handler=browser.UnpackingHandler)
        self.addCleanup(unpacking.close)
        self.page.driver.get(unpacking.url)
        self.page.wait_for_text('MENU')
        # The browser did unpack it: the page got the code itself, not gzip's bytes.
        sizes = self.page.js("var code = performance.getEntriesByType('resource').filter(function (entry) {"
                             "  return /starchart\\.[0-9a-f]{16}\\.wasm\\.gz$/.test(entry.name); })[0];"
                             "return [code.encodedBodySize, code.decodedBodySize];")
        self.assertLess(sizes[0], sizes[1])
        self.plot()


if __name__ == '__main__':
    result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromModule(
        sys.modules[__name__]))
    failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    passed = result.testsRun - failed - len(result.skipped)
    known = len(result.expectedFailures)
    if known:
        print('known failures: %d' % known)
    print('web: %d passed, %d failed, %d skipped' % (passed - known, failed, len(result.skipped)))
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)
