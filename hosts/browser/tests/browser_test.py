"""The course player in a browser engine: the demo course written with `course web`,
served on 127.0.0.1, and typed with real key events, in headless Chromium (the
default), Firefox or WebKitGTK (driver.py tells what each engine's driver does).

  browser_test.py COURSE_BINARY PLAYER_DIR [--engine chromium|firefox|webkit] [unittest arguments]

Exits 77 (skipped) when the player or the engine is not installed, unless
COURSE_REQUIRE_PLAYER is set."""
import argparse
import functools
import importlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import tomllib
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from chromium import Site, parse_keys, type_keys  # noqa: E402
from driver import GERMAN  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
DEMO = os.path.join(SOURCE, 'courses', 'demo')
COURSE = PLAYER = None
ENGINE = None  # the driver module of the engine under test


def read_png(path):
    """The RGBA bytes of a PNG as the course writes them: indexed colour (1-8 bits a
    pixel) or 8-bit RGB or RGBA."""
    with open(path, 'rb') as f:
        data = f.read()
    at, chunks, header, palette = 8, b'', None, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            chunks += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    bits = depth * {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    step = max(1, bits // 8)  # bytes to the pixel on the left, for the filters
    raw, stride = zlib.decompress(chunks), (width * bits + 7) // 8
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    out = bytearray()
    for line in rows:
        if colour == 3:
            for x in range(width):
                index = (line[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1)
                out += palette[index * 3:index * 3 + 3] + b'\xff'
        elif colour == 2:
            for x in range(width):
                out += line[x * 3:x * 3 + 3] + b'\xff'
        else:
            out += line
    return bytes(out)


# What the screen's words leave out: Unicode's box-drawing, block and shade characters
# (the frames, boxes, shading and blocks of code page 437), a cell that shows no glyph
# (U+FFFD, a piece of a picture) and the no-break space.
LEFT_OUT = re.compile('[\u2500-\u259f\ufffd\u00a0]')
# Listens to the live regions: window.heard holds each announcement since the last look,
# [region, its lines], the ones already there first.
LISTEN = '''(() => {
    const lines = (piece) => [...piece.children].map((row) => row.textContent);
    window.heard = [];
    for (const region of ['news', 'beeps']) {
      const at = document.getElementById(region);
      for (const piece of at.children) window.heard.push([region, lines(piece)]);
      new MutationObserver((changes) => { for (const change of changes) for (const piece of change.addedNodes)
        window.heard.push([region, lines(piece)]); }).observe(at, { childList: true });
    } })()'''


def text_block(snapshot):
    """The text lines of a snapshot's .txt."""
    lines = snapshot.split('\n')
    start = lines.index('text') + 1
    return lines[start:start + 25]


def reading_rows(lines):
    """The rows that say something, as a reader hears them: what is left out blank,
    blanks collapsed."""
    rows = (' '.join(LEFT_OUT.sub(' ', line).split()) for line in lines)
    return [row for row in rows if row]


def wait_for_end(browser):
    deadline = time.monotonic() + 10
    while 'end course' not in browser.evaluate('coursePlayer.log()') and time.monotonic() < deadline:
        time.sleep(0.05)
    if 'end course' not in browser.evaluate('coursePlayer.log()'):
        raise AssertionError('the course did not end: ' + repr(browser.evaluate('coursePlayer.log()')[-5:]))


PAGE_ATTEMPTS = 3


def again_if_page_lost(test):
    """A test whose engine lost the page under it (the engine's PageLost: WebKit's web
    process ended in the middle of the test) runs again from its start in a fresh
    browser, saying so on stderr, up to PAGE_ATTEMPTS times in all. Any other failure
    is the test's own."""
    @functools.wraps(test)
    def run(self):
        for _ in range(PAGE_ATTEMPTS - 1):
            try:
                return test(self)
            except getattr(ENGINE, 'PageLost', ()) as lost:
                print(f'{self.id()}: {lost}; again in a fresh browser', file=sys.stderr)
            self.browser.close()
            self.setUp()
        return test(self)
    return run


class CourseSite(unittest.TestCase):
    """The demo as a site, its headless walkthrough for reference, and a browser."""

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, test in list(vars(cls).items()):
            if name.startswith('test') and callable(test):
                setattr(cls, name, again_if_page_lost(test))

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix='course-web-test-')
        site = os.path.join(cls.folder.name, 'site')
        subprocess.run([COURSE, 'web', DEMO, site, '--player', PLAYER], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(DEMO, 'walkthrough.keys'), encoding='utf-8') as f:
            cls.walkthrough = walkthrough = f.read()
        cls.keys = parse_keys(walkthrough)
        # Two headless walks for reference. A {snap} is taken at the program's next
        # wait, which may be a poll that throws typed-ahead keys away or a counting
        # pause (an animation's first frame, a verdict shown for a second); the page is
        # compared when the course waits for a key. So the first walk lets 6 ms pass
        # before each snapshot, a poll or two, which is the page's moment where the
        # program animates by counting its key polls (the worksheet's blinking mark,
        # every 50 polls); the second lets 20 s pass, when every animation is over.
        cls.printer = os.path.join(cls.folder.name, 'printer.prn')
        cls.references = []
        for name, script in (('after-a-poll', walkthrough.replace('{snap ', '{wait 6}{snap ')), ('after-pauses', walkthrough.replace('{snap ', '{wait 20000}{snap '))):
            keys, dump = os.path.join(cls.folder.name, name + '.keys'), os.path.join(cls.folder.name, name)
            with open(keys, 'w', encoding='utf-8') as f:
                f.write(script)
            subprocess.run([COURSE, 'run', DEMO, '--ui', 'headless', '--keys', keys, '--dump', dump,
                            '--printer', cls.printer], check=True, stdout=subprocess.DEVNULL, cwd=cls.folder.name)
            cls.references.append(dump)
        cls.site = Site(site, getattr(ENGINE, 'PRELUDE', None), policy=getattr(ENGINE, 'PAGE_POLICY', True))
        cls.site_folder = site

    @classmethod
    def tearDownClass(cls):
        cls.site.close()
        cls.folder.cleanup()

    def setUp(self):
        self.browser = self.new_browser()

    def new_browser(self):
        browser = ENGINE.Browser()
        self.addCleanup(browser.close)
        return browser

    def open(self, query=''):
        self.browser.open(self.site.url + query)

    def type_keys(self, items, on_snap=None):
        type_keys(self.browser, items, on_snap=on_snap)

    def keys_until_snap(self, name):
        return self.keys[:self.keys.index(('snap', name))]

    def reference_pngs(self, name):
        """The snapshot's PNG in each reference walk."""
        pngs = []
        for folder in self.references:
            found = [f for f in os.listdir(folder) if re.fullmatch(rf'\d+-{re.escape(name)}\.png', f)]
            self.assertEqual(len(found), 1, name)
            pngs.append(os.path.join(folder, found[0]))
        return pngs

    def assert_shows_snapshot(self, name):
        """The page shows exactly the pixels and the text of the snapshot point, as right
        after the key or as after the pauses that follow it."""
        shown, text = self.browser.screen()
        pngs = self.reference_pngs(name)
        for png in pngs:
            if shown == read_png(png):
                with open(png[:-len('.png')] + '.txt', encoding='utf-8') as f:
                    self.assertEqual(text, f.read(), f'{name}: the text differs from the snapshot')
                return
        expected = read_png(pngs[-1])
        differing = [(i // 4 % 640, i // 4 // 640) for i in range(0, len(shown), 4)
                     if shown[i:i + 4] != expected[i:i + 4]]
        self.fail(f'{name}: {len(differing)} pixels differ from the headless snapshot, '
                  f'from {differing[0]} to {differing[-1]}\nbrowser:\n{text}')

    def assert_no_console_error(self):
        self.assertEqual(self.browser.console_errors(), [])


class Walkthrough(CourseSite):
    def test_every_snapshot_point_shows_the_headless_pixels(self):
        self.open()
        compared = []

        def compare(name):
            self.assert_shows_snapshot(name)
            compared.append(name)

        self.type_keys(self.keys, compare)
        self.assertEqual(compared, [item[1] for item in self.keys if item[0] == 'snap'])
        # The last key closes the course; the page shows the headless run's last screen.
        wait_for_end(self.browser)
        self.assert_shows_snapshot('end')
        self.assert_no_console_error()
        if hasattr(self.browser, 'failed_requests'):  # Chromium's network events
            self.assertEqual(self.browser.failed_requests(), [])

    def test_the_print_view_and_the_printer_file(self):
        self.open()
        self.type_keys(self.keys_until_snap('crossword-grid'))
        self.browser.evaluate('coursePlayer.idle()')
        pages = self.browser.evaluate("[...document.querySelectorAll('#printout pre')].map((p) => p.textContent)")
        self.assertEqual(len(pages), 3)
        self.assertTrue(all(len(line) <= 80 for page in pages for line in page.split('\n')))
        printout = '\n'.join(pages)
        for typed in ('It costs too much', 'I am happy with what I have now', 'Ask what would make a change pay'):
            self.assertIn(typed, printout)
        saved = self.browser.evaluate('''fetch(document.getElementById('save').dataset.href).then((r) => r.arrayBuffer())
            .then((b) => [...new Uint8Array(b)])''')
        with open(self.printer, 'rb') as f:
            self.assertEqual(bytes(saved), f.read())
        self.assertFalse(self.browser.evaluate("document.getElementById('print').hidden"))


class ContentSecurity(CourseSite):
    """The page's Content-Security-Policy: its own files run, nothing put into it does."""

    # (what is put into the page, how the script element gets it)
    FOREIGN = (('an inline script', "s.textContent = 'window.ran = true'"),
               ('a script of another site', "s.src = 'http://127.0.0.2/ran.js'"))

    def setUp(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest("the policy's refusals are watched from the page's start through Chromium")
        super().setUp()

    def test_the_course_runs_under_the_policy_and_a_foreign_script_is_refused(self):
        self.browser.call('Page.addScriptToEvaluateOnNewDocument', source='''window.refused = [];
            document.addEventListener('securitypolicyviolation', (e) => refused.push(e.effectiveDirective));''')
        self.open()
        # The pages, the worksheet with its print-out and printer file, the text view.
        self.type_keys(self.keys_until_snap('crossword-grid'))
        self.browser.evaluate("document.getElementById('text-view').click()")
        self.browser.evaluate('coursePlayer.idle()')
        self.assertEqual(self.browser.evaluate('refused'), [])
        for what, put in self.FOREIGN:
            with self.subTest(what):
                refusal = self.browser.evaluate(f'''new Promise((resolve) => {{
                    document.addEventListener('securitypolicyviolation', (e) => resolve(e.effectiveDirective),
                                              {{ once: true }});
                    setTimeout(() => resolve('nothing refused'), 2000);
                    const s = document.createElement('script');
                    {put};
                    document.head.append(s); }})''')
                self.assertEqual(refusal, 'script-src-elem')
                self.assertEqual(self.browser.evaluate('typeof window.ran'), 'undefined')


class PrinterFailure(CourseSite):
    def test_a_printer_offline_or_out_of_paper_ends_the_worksheet_as_headless(self):
        # The walk to the end of the worksheet, whose print-out fails; the continue page
        # after it waits with the worksheet's printer message on the screen.
        stop = self.keys.index(('snap', 'crossword-grid')) - 1
        self.assertEqual(self.keys[stop], ('key', 'Space'))
        before_crossword = self.walkthrough[:self.walkthrough.index('{Space}\n{snap crossword-grid}')]
        keys = os.path.join(self.folder.name, 'printer-fails.keys')
        with open(keys, 'w', encoding='utf-8') as f:
            f.write(before_crossword + '{wait 20000}{snap printer-failed}\n')
        for failure in ('offline', 'paper'):
            with self.subTest(failure):
                dump = os.path.join(self.folder.name, 'printer-' + failure)
                subprocess.run([COURSE, 'run', DEMO, '--ui', 'headless', '--keys', keys, '--dump', dump,
                                '--printer-fail', failure], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               cwd=self.folder.name)
                [png] = [f for f in os.listdir(dump) if f.endswith('-printer-failed.png')]
                self.browser = self.new_browser()  # of its own: a walk leaves its progress in the browser
                self.open('?printer=' + failure)
                self.type_keys(self.keys[:stop])
                self.browser.evaluate('coursePlayer.idle()')
                self.assertIn('A printer error has been detected', self.browser.evaluate('coursePlayer.text()'))
                self.assertEqual(self.browser.picture(), read_png(os.path.join(dump, png)))
                self.assertTrue(self.browser.evaluate("document.getElementById('print').hidden"))


class Resume(CourseSite):
    def test_a_reload_in_the_middle_resumes_with_y_and_ends_as_the_walk_without_a_break(self):
        # The page is reloaded where the box pages' program waits for the Space that
        # ends the last text page (its progress was kept at the hand-off into it); after
        # the names the course offers the progress back, and Y goes on from there with
        # the rest of the walk.
        self.open()
        stop = self.keys.index(('snap', 'box_page-1a')) - 1
        self.assertEqual(self.keys[stop], ('key', 'Space'))
        self.type_keys(self.keys[:stop])
        self.browser.evaluate('coursePlayer.idle()')
        self.browser.reload()
        self.browser.evaluate('coursePlayer.ready')
        self.type_keys([('key', k) for k in 'Pat'] + [('key', 'Enter')] + [('key', k) for k in 'Morgan'] +
                       [('key', 'Enter')])
        self.browser.evaluate('coursePlayer.idle()')
        self.assertIn('Press Y to continue where you left off', self.browser.evaluate('coursePlayer.text()'))
        self.type_keys([('key', 'Y')])
        compared = []

        def compare(name):
            self.assert_shows_snapshot(name)
            compared.append(name)

        self.type_keys(self.keys[stop:], compare)
        self.assertEqual(compared[0], 'box_page-1a')
        wait_for_end(self.browser)
        self.assert_shows_snapshot('end')
        self.assert_no_console_error()


    def test_a_value_the_course_refuses_is_set_aside_under_its_damaged_key(self):
        # The learner's entry in the browser's storage is named by the course's title
        # and the names, a line each, and holds the value as base64. A value that is no
        # progress value, or that cannot even be decoded, is refused on the screen with
        # its reason and kept under the same name and "damaged", as the desktop keeps
        # NAME.damaged; the course starts from the beginning, and the pages then keep
        # the new progress under the entry's name.
        key = 'course-progress:Handling objections\nPat\nMorgan'
        cases = [
            ('bm90IGEgcHJvZ3Jlc3MgdmFsdWU=', 'The saved progress is damaged and cannot be used.'),
            ('!!! edited by hand', 'The saved progress is damaged (it is not base64) and cannot be used.'),
            ('Q1BSRwABAAAA', 'The saved progress is cut short and cannot be used.'),
            ('Q1BSRwABAAAAB', 'The saved progress is cut short and cannot be used.'),
            ('{"page": 3}', 'The saved progress is not a value this course player wrote.'),
            ('b7:1:Q1BSRw==', 'The saved progress is of another version of the course system.'),
        ]
        names = [('key', k) for k in 'Pat'] + [('key', 'Enter')] + [('key', k) for k in 'Morgan'] + [('key', 'Enter')]
        self.assertEqual(self.keys[:len(names)], names)
        self.open()
        for value, reason in cases:
            with self.subTest(reason):
                self.browser.evaluate(f'localStorage.clear(); localStorage.setItem({json.dumps(key)}, {json.dumps(value)})')
                self.browser.reload()
                self.browser.evaluate('coursePlayer.ready')
                self.type_keys(names)
                self.browser.evaluate('coursePlayer.idle()')
                self.assertIn(reason, self.browser.evaluate('coursePlayer.text()'))
                kept = f'[localStorage.getItem({json.dumps(key)}), localStorage.getItem({json.dumps(key + chr(10) + "damaged")})]'
                self.assertEqual(self.browser.evaluate(kept), [None, value])
        self.type_keys([('key', 'Space')] + self.keys_until_snap('text-opening')[len(names):])
        self.browser.evaluate('coursePlayer.idle()')
        value = self.browser.evaluate(f'atob(localStorage.getItem({json.dumps(key)}))')
        self.assertTrue(value.startswith('CPRG'), value[:8])

    def test_the_screen_a_key_leads_to_is_drawn_before_the_progress_it_keeps_is_saved(self):
        # The Enter that ends the sign-on hands off into the pages before the first that
        # waits. The screen the learner then waits at is drawn first; the progress of
        # each hand-off goes to the browser's storage after it, all of it by the time
        # the course waits for the next key.
        keys = self.keys_until_snap('text-opening')
        self.assertEqual(keys[-1], ('key', 'Enter'))
        self.open()
        self.type_keys(keys[:-1])
        self.browser.evaluate('coursePlayer.idle()')
        self.browser.evaluate('''(() => {
            window.order = [];
            const setItem = Storage.prototype.setItem;
            Storage.prototype.setItem = function (key, value) {
              if (key.startsWith('course-progress:')) order.push('save');
              return setItem.call(this, key, value);
            };
            for (const name of ['drawImage', 'putImageData']) {
              const draw = CanvasRenderingContext2D.prototype[name];
              CanvasRenderingContext2D.prototype[name] = function (...args) {
                if (this.canvas.id === 'screen' && order.at(-1) !== 'draw') order.push('draw');
                return draw.apply(this, args);
              };
            }
          })()''')
        self.type_keys(keys[-1:])
        self.browser.evaluate('coursePlayer.idle()')
        order = self.browser.evaluate('window.order')
        self.assertEqual(order[:2], ['draw', 'save'], order)
        key = json.dumps('course-progress:Handling objections\nPat\nMorgan')
        self.assertTrue(self.browser.evaluate(f'atob(localStorage.getItem({key}))').startswith('CPRG'))


class PageKeys(CourseSite):
    def test_backspace_f5_and_tab_stay_in_the_course(self):
        self.open()
        self.browser.evaluate('window.stayed = true; history.pushState({}, "", "#course")')
        for key in ('P', 'a', 't', 'x'):
            self.browser.press(key)
        for key in ('Bksp', 'F5', 'Tab'):
            self.browser.evaluate('coursePlayer.idle()')
            self.browser.press(key)
        self.browser.evaluate('coursePlayer.idle()')
        time.sleep(0.3)
        self.assertTrue(self.browser.evaluate('window.stayed === true && location.hash === "#course"'))
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')
        self.assertIn('Pat', self.browser.evaluate('coursePlayer.text()'))
        self.assertNotIn('Patx', self.browser.evaluate('coursePlayer.text()'))


    def test_shift_f11_reaches_the_page_and_moves_to_the_bar_and_back_without_reaching_the_course(self):
        self.open()
        active = 'document.activeElement.id'
        self.browser.press('Shift+F11')
        self.assertEqual(self.browser.evaluate(active), 'back')
        self.browser.press('Tab')  # in the bar, Tab is the browser's
        self.assertEqual(self.browser.evaluate(active), 'text-view')
        self.browser.press('Shift+F11')
        self.assertEqual(self.browser.evaluate(active), 'typing')
        self.browser.press('x')
        self.browser.evaluate('coursePlayer.idle()')
        self.assertRegex(self.browser.evaluate('coursePlayer.text()'), r'first name: +x ')
        self.assertNotIn('beep', self.browser.evaluate('coursePlayer.log()'))

    def test_key_events_become_the_course_key_names(self):
        """keys.js's translate on the events a browser reports: a named key by its place,
        Ctrl+letter by the layout's letter, text as typed (AltGr too), and what the
        course never gets (a dead key, a composition, F11, F12, a bare modifier)."""
        self.open()
        cases = [
            ({'code': 'Enter', 'key': 'Enter'}, {'name': 'Enter'}),
            ({'code': 'NumpadEnter', 'key': 'Enter'}, {'name': 'Enter'}),
            ({'code': 'Enter', 'key': 'Enter', 'altKey': True}, {'fullscreen': True}),
            ({'code': 'NumpadEnter', 'key': 'Enter', 'altKey': True}, {'fullscreen': True}),
            ({'code': 'Backspace', 'key': 'Backspace'}, {'name': 'Bksp'}),
            ({'code': 'Tab', 'key': 'Tab', 'shiftKey': True}, {'name': 'Tab'}),
            ({'code': 'ArrowUp', 'key': 'ArrowUp', 'ctrlKey': True}, {'name': 'Up'}),
            ({'code': 'F5', 'key': 'F5'}, {'name': 'F5'}),
            ({'code': 'F10', 'key': 'F10'}, {'name': 'F10'}),
            ({'code': 'Numpad7', 'key': 'Home'}, {'name': 'KP7'}),
            ({'code': 'Numpad7', 'key': '7'}, {'name': 'KP7'}),
            ({'code': 'NumpadDecimal', 'key': ','}, {'name': 'KP.'}),
            ({'code': 'NumLock', 'key': 'NumLock'}, {'name': 'NumLock'}),
            ({'code': 'KeyA', 'key': 'a', 'ctrlKey': True}, {'name': 'Ctrl+A'}),
            ({'code': 'KeyQ', 'key': 'a', 'ctrlKey': True}, {'name': 'Ctrl+A'}),  # AZERTY
            ({'code': 'KeyC', 'key': 'C', 'ctrlKey': True, 'shiftKey': True}, {'name': 'Ctrl+C'}),
            ({'code': 'KeyQ', 'key': '@', 'ctrlKey': True, 'altKey': True}, {'text': '@'}),  # AltGr
            ({'code': 'KeyA', 'key': 'a'}, {'text': 'a'}),
            ({'code': 'Space', 'key': ' '}, {'text': ' '}),
            ({'code': 'NumpadAdd', 'key': '+'}, {'text': '+'}),
            ({'code': 'Semicolon', 'key': '\u00e9'}, {'text': '\u00e9'}),
            ({'code': 'BracketLeft', 'key': 'Dead'}, None),
            ({'code': 'KeyE', 'key': 'e', 'isComposing': True}, None),
            ({'code': 'KeyA', 'key': 'a', 'metaKey': True}, None),
            ({'code': 'KeyA', 'key': 'a', 'ctrlKey': True, 'altKey': True}, {'text': 'a'}),
            ({'code': 'F11', 'key': 'F11'}, None),
            ({'code': 'F12', 'key': 'F12'}, None),
            ({'code': 'ShiftLeft', 'key': 'Shift', 'shiftKey': True}, None),
        ]
        got = self.browser.evaluate(f'''import('./keys.js').then(({{ translate }}) =>
            {json.dumps([event for event, _ in cases])}.map((event) => translate(
              {{ ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, isComposing: false, ...event }})))''')
        self.assertEqual(len(got), len(cases))
        for (event, expected), result in zip(cases, got):
            self.assertEqual(result, expected, event)


class ScreenWords(CourseSite):
    """The screen's words in the accessibility tree and what the live regions say, read
    through Chromium's DevTools protocol."""

    # The walk's moments at which a page has just been put up afresh: it is read whole.
    PAGES_READ_WHOLE = ('text-opening', 'text-four-steps', 'text-window-one', 'text-clear-yes', 'box_page-1a',
                        'crossword-grid', 'closing')

    def setUp(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest("the accessibility tree is read through Chromium's DevTools protocol")
        super().setUp()
        with open(os.path.join(DEMO, 'course.toml'), 'rb') as f:
            self.alts = {page['alt'] for page in tomllib.load(f)['page'] if 'alt' in page}

    def moment(self, name):
        """The snapshot text the page shows at a moment, and the words of the tree's
        region of the screen's text then (asked again while an entry field's mark
        blinks between the two)."""
        texts = []
        for png in self.reference_pngs(name):
            with open(png[:-len('.png')] + '.txt', encoding='utf-8') as f:
                texts.append(f.read())
        deadline = time.monotonic() + 3
        while True:
            before = self.browser.evaluate('coursePlayer.text()')
            words = tree_words(self.browser, 'The course screen as text')
            if before in texts and self.browser.evaluate('coursePlayer.text()') == before:
                return before, words
            self.assertLess(time.monotonic(), deadline, f'{name}: the page shows no snapshot text:\n{before}')
            time.sleep(0.05)

    def test_every_snapshot_moment_holds_the_screens_words_and_each_page_is_read_once(self):
        self.open()
        self.browser.evaluate(LISTEN)
        heard = []  # (moment, region, lines)
        readings = {}

        def check(name):
            text, tree = self.moment(name)
            rows = reading_rows(text_block(text))
            words = ' '.join(rows).split()
            self.assertEqual(tree[len(tree) - len(words):], words, f'{name}: the tree holds other words')
            said = ' '.join(tree[:len(tree) - len(words)])
            self.assertIn(said, self.alts | {''}, f'{name}: words before the screen\'s are not a page\'s alt')
            heard.extend((name, region, lines) for region, lines in self.browser.evaluate('window.heard.splice(0)'))
            if name in self.PAGES_READ_WHOLE:
                readings[name] = ([said] if said else []) + rows
                self.assertIn(readings[name], [lines for moment, _, lines in heard if moment == name],
                              f'{name}: the page was not read from its top')

        self.type_keys(self.keys, check)
        self.assertEqual(sorted(readings), sorted(self.PAGES_READ_WHOLE))
        for name, page in readings.items():
            self.assertEqual([lines for _, _, lines in heard].count(page), 1, f'{name} was read more than once')
        news = [line for _, region, lines in heard if region == 'news' for line in lines]
        self.assertIn('Your answer is correct!', news)  # shown only during the crossword's pause
        # The sign-on's questions are heard as the course asks them, never the learner's
        # typing after them.
        for question in ('Your first name:', 'Your last name:', "Your customer's name:", 'The name of your product:'):
            self.assertEqual([line for line in news if line.startswith(question)], [question])
        self.assertIn(('worksheet-explanation-1', 'beeps', ['Beep']), heard)  # the refused type code
        self.assert_no_console_error()


class Accessibility(CourseSite):
    """axe-core on the page at the course's kinds of page and on the player's own
    controls, the keyboard's way out to those controls inside an LMS's frame, and a
    steady screen for a learner who asks for less motion."""

    def setUp(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest('axe-core and the emulated media are driven through Chromium here')
        super().setUp()

    def axe_violations(self):
        """What axe-core (hosts/browser/tests/node_modules, scripts/install-deps web)
        finds wrong on the page as it is now: each violation's rule and its nodes."""
        if not self.browser.evaluate('typeof axe === "object"'):
            with open(os.path.join(os.path.dirname(__file__), 'node_modules', 'axe-core', 'axe.min.js'),
                      encoding='utf-8') as f:
                self.browser.evaluate(f.read() + ';0')
        return self.browser.evaluate('''axe.run(document, { resultTypes: ['violations'] }).then((r) =>
            r.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`))''')

    def test_axe_finds_no_violation_on_the_course_pages_the_text_view_and_the_bar(self):
        self.open()
        at = lambda snap: self.keys.index(('snap', snap))  # noqa: E731
        stops = [  # where, the keys typed by then, what the screen shows there
            ('the sign-on', 0, 'Your first name'),
            ('a text page', at('text-opening'), 'When a customer says no'),
            ('the diagram', at('picture_stored') - 1, 'Restate To'),  # page C, before the key that ends it
            ("the worksheet's entry field", at('worksheet-objections'), 'OBJECTION'),
            ('the crossword', at('crossword-grid'), 'ACROSS'),
        ]
        typed = 0
        for where, keys, shown in stops:
            self.type_keys(self.keys[typed:keys])
            typed = keys
            self.browser.evaluate('coursePlayer.idle()')
            self.assertIn(shown, self.browser.evaluate('coursePlayer.text()'), where)
            self.assertEqual(self.axe_violations(), [], where)
        self.browser.evaluate("document.getElementById('text-view').click()")
        self.assertEqual(self.axe_violations(), [], 'the text view')
        self.browser.press('Shift+F11')
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'back')
        self.assertEqual(self.axe_violations(), [], 'the bar with the focus')

    def test_the_way_out_reaches_the_bar_and_leaves_the_frame_while_tab_stays_a_course_key(self):
        # An LMS's page around the player's frame, with a control of its own on each side.
        with open(os.path.join(self.site_folder, 'framed.html'), 'w', encoding='utf-8') as f:
            f.write('<!doctype html><html lang="en"><title>LMS</title><button id="before">Before</button>'
                    '<iframe src="index.html" title="The course" width="1000" height="700"></iframe>'
                    '<button id="after">After</button></html>')
        self.browser.call('Page.navigate', url=self.site.url + 'framed.html')
        deadline = time.monotonic() + 60
        while not self.browser.evaluate("!!(frames[0] && frames[0].coursePlayer)"):
            self.assertLess(time.monotonic(), deadline, 'the framed player did not load')
            time.sleep(0.05)
        self.browser.evaluate('frames[0].coursePlayer.ready')
        inside = "frames[0].document.activeElement.id"
        where = f"document.activeElement.tagName === 'IFRAME' ? {inside} : document.activeElement.id"
        self.assertEqual(self.browser.evaluate(where), 'typing')
        # Tab is a course key on the screen: the sign-on refuses it with a beep.
        self.browser.press('Tab')
        self.browser.evaluate('frames[0].coursePlayer.idle()')
        self.assertEqual(self.browser.evaluate(where), 'typing')
        log = self.browser.evaluate('frames[0].coursePlayer.log()')
        self.assertEqual(log.count('beep'), 1)
        # The way out, then Tab through every control the bar shows and out of the frame.
        self.browser.press('Shift+F11')
        shown = self.browser.evaluate("[...frames[0].document.querySelectorAll('#bar button')]"
                                      ".filter((b) => !b.hidden).map((b) => b.id)")
        walked = [self.browser.evaluate(where)]
        while walked[-1] != 'after' and len(walked) < 20:
            self.browser.press('Tab')
            walked.append(self.browser.evaluate(where))
        self.assertEqual(walked, shown + ['after'])
        # Shift+Tab comes back through the bar and leaves on the other side.
        walked = []
        while (not walked or walked[-1] != 'before') and len(walked) < 20:
            self.browser.press('Shift+Tab')
            walked.append(self.browser.evaluate(where))
        self.assertEqual(walked, shown[::-1] + ['before'])
        # From the LMS's control the screen is the player's first stop; the way out and
        # back, and Enter on "Back to the course", return to it.
        self.browser.press('Tab')
        self.assertEqual(self.browser.evaluate(where), 'typing')
        self.browser.press('Shift+F11')
        self.browser.press('Shift+F11')
        self.assertEqual(self.browser.evaluate(where), 'typing')
        self.browser.press('Shift+F11')
        self.browser.press('Enter')
        self.assertEqual(self.browser.evaluate(where), 'typing')
        self.browser.evaluate('frames[0].coursePlayer.idle()')
        self.assertEqual(self.browser.evaluate('frames[0].coursePlayer.log()'), log, 'a key of the bar reached the course')

    def test_the_worksheet_still_beeps_at_tab(self):
        self.open()
        self.type_keys(self.keys_until_snap('worksheet-objections'))
        self.browser.evaluate('coursePlayer.idle()')
        beeps = self.browser.evaluate('coursePlayer.log()').count('beep')
        self.browser.press('Tab')
        self.browser.evaluate('coursePlayer.idle()')
        self.assertEqual(self.browser.evaluate('coursePlayer.log()').count('beep'), beeps + 1)
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')

    def canvas_changes(self, seconds):
        """How many times the canvas's picture changes in `seconds` (looked at every
        50 ms)."""
        seen, changes, end = None, 0, time.monotonic() + seconds
        while time.monotonic() < end:
            now = self.browser.evaluate("document.getElementById('screen').toDataURL()")
            changes += seen is not None and now != seen
            seen = now
            time.sleep(0.05)
        return changes

    def test_the_sign_on_is_steady_under_reduced_motion_and_with_steady_cursor(self):
        self.browser.call('Emulation.setEmulatedMedia', features=[{'name': 'prefers-reduced-motion', 'value': 'reduce'}])
        self.open()
        self.assertEqual(self.canvas_changes(2), 0, 'the cursor blinks under prefers-reduced-motion')
        self.assertEqual(self.browser.evaluate("document.getElementById('steady').getAttribute('aria-pressed')"), 'true')
        self.browser.call('Emulation.setEmulatedMedia', features=[{'name': 'prefers-reduced-motion', 'value': ''}])
        self.browser.reload()
        self.browser.evaluate('coursePlayer.ready')
        self.assertGreater(self.canvas_changes(2), 1, 'the cursor does not blink')
        self.browser.evaluate("document.getElementById('steady').click()")
        self.assertEqual(self.canvas_changes(2), 0, 'the cursor blinks with Steady cursor pressed')


def tree_words(browser, region):
    """The words of the static text under the accessibility tree's node named `region`."""
    nodes = browser.call('Accessibility.getFullAXTree')['nodes']
    by_id = {node['nodeId']: node for node in nodes}
    [top] = [node for node in nodes if node.get('name', {}).get('value') == region and
             node.get('role', {}).get('value') == 'region']
    texts = []

    def walk(node):
        if node.get('role', {}).get('value') == 'StaticText':
            texts.append(node['name']['value'])
            return
        for child in node.get('childIds', []):
            if child in by_id:
                walk(by_id[child])

    walk(top)
    return ' '.join(texts).split()


class GermanKeys(CourseSite):
    def test_a_german_keyboard_types_into_the_course_what_it_shows(self):
        # The learner's first name typed on a German keyboard, each key press that the
        # engine's driver can send (AltGr characters, keys of their own, dead keys):
        # the course gets each character the layout types where code page 437 has it,
        # and nothing for the euro sign, which it has not.
        self.open()
        sent = []
        for german in GERMAN:
            self.browser.evaluate('coursePlayer.idle()')
            if self.browser.press_german(german):
                sent.append(german)
        self.browser.evaluate('coursePlayer.idle()')
        print(f'{ENGINE.__name__} sent {" ".join(g.keys for g in sent)}; could not send '
              f'{" ".join(g.keys for g in GERMAN if g not in sent) or "none"}', file=sys.stderr)
        self.assertIn('AltGr', [g.kind for g in sent])
        [row] = [line for line in self.browser.evaluate('coursePlayer.text()').splitlines() if 'first name:' in line]
        shown = ''.join(g.text for g in sent if in_code_page_437(g.text))
        self.assertEqual(row.split('first name:')[1].strip(), shown)
        self.assert_no_console_error()


def in_code_page_437(text):
    try:
        text.encode('cp437')
        return True
    except UnicodeEncodeError:
        return False


class PagePresentation(CourseSite):
    """The screen and the beep on the page as the player lays out, blinks and sounds
    them (page_rules.h, page_beep)."""

    def layout(self, width, height):
        """The canvas's place and size once the screen's area is `width` x `height` CSS
        pixels."""
        return self.browser.evaluate(f'''(async () => {{
            Object.assign(document.getElementById('picture').style,
                          {{ flex: 'none', width: '{width}px', height: '{height}px' }});
            await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
            const c = document.getElementById('screen');
            return [c.style.left, c.style.top, c.style.width, c.style.height, c.width, c.height]; }})()''')

    def test_the_canvas_takes_the_4_3_frame_a_canvas_pixel_a_device_pixel(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest("the device pixel ratio is set with Chromium's DevTools protocol")
        self.open()
        self.assertEqual(self.layout(1920, 1080), ['240px', '0px', '1440px', '1080px', 1440, 1080])
        self.assertEqual(self.layout(1280, 1024), ['0px', '32px', '1280px', '960px', 1280, 960])
        self.assertEqual(self.layout(640, 400), ['53px', '0px', '533px', '400px', 533, 400])
        # On a display of two device pixels a CSS pixel the frame is laid out in device
        # pixels: 1920x1080 of them, a canvas of twice the CSS size.
        self.browser.call('Emulation.setDeviceMetricsOverride', width=1024, height=800, deviceScaleFactor=2,
                          mobile=False)
        self.assertEqual(self.layout(960, 540), ['120px', '0px', '720px', '540px', 1440, 1080])

    def test_a_screen_drawn_in_parts_is_the_screen_drawn_whole(self):
        # Typed characters redraw a cell or two of the frame each, bilinear where the
        # frame is no whole multiple; the frame then is what a whole redraw (a new
        # layout) makes of the same picture, but for the cursor's cell, which blinks.
        if ENGINE.__name__ != 'chromium':
            self.skipTest("the device pixel ratio is set with Chromium's DevTools protocol")
        self.browser.call('Emulation.setDeviceMetricsOverride', width=1366, height=768, deviceScaleFactor=1,
                          mobile=False)
        self.open()
        for key in 'Pat':
            self.browser.press(key)
            self.browser.evaluate('coursePlayer.idle()')
        row, col = map(int, re.search(r'cursor row (\d+) col (\d+)', self.browser.evaluate('coursePlayer.text()')).groups())
        frame = f'''(() => {{
            const canvas = document.getElementById('screen'), context = canvas.getContext('2d');
            const pixels = new Uint32Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
            const fx = canvas.width / 640, fy = canvas.height / 400;
            const top = Math.floor(({row} - 1) * 16 * fy) - 2, bottom = Math.ceil({row} * 16 * fy) + 2;
            const left = Math.floor(({col} - 1) * 8 * fx) - 2, right = Math.ceil({col} * 8 * fx) + 2;
            let hash = 0;
            for (let y = 0; y < canvas.height; ++y)
              for (let x = 0; x < canvas.width; ++x)
                if (y < top || y >= bottom || x < left || x >= right)
                  hash = (Math.imul(hash, 31) + pixels[y * canvas.width + x]) | 0;
            return [canvas.width, canvas.height, hash]; }})()'''
        parts = self.browser.evaluate(frame)
        self.assertNotEqual(parts[:2], [parts[0], parts[0] * 400 // 640])  # no whole multiple
        stage = self.browser.evaluate("(() => { const r = document.getElementById('stage').getBoundingClientRect(); "
                                      "return [r.width, r.height]; })()")
        self.layout(stage[0] - 100, stage[1] - 100)
        self.layout(*stage)  # laid out again at the same size: drawn whole
        self.assertEqual(self.browser.evaluate(frame), parts)

    def test_the_cursor_blinks_on_its_beat(self):
        # The sign-on's cursor changes every 8 frames of 60 Hz: about every 133 ms,
        # however late the page's timer comes.
        self.open()
        row, col = map(int, re.search(r'cursor row (\d+) col (\d+) visible 1',
                                      self.browser.evaluate('coursePlayer.text()')).groups())
        changes = self.browser.evaluate(f'''(async () => {{
            const canvas = document.getElementById('screen'), context = canvas.getContext('2d');
            const across = canvas.width / 640, down = canvas.height / 400;
            const cell = () => Array.from(context.getImageData({col - 1} * 8 * across, {row - 1} * 16 * down,
                                                               8 * across, 16 * down).data).join();
            // Each change as the times of the looks before and after it: a look that
            // comes late (a loaded machine) widens the span, never moves it.
            const changes = [];
            let last = cell(), looked = performance.now();
            const start = looked;
            while (looked - start < 1600) {{
              await new Promise((r) => setTimeout(r, 5));
              const now = cell(), at = performance.now();
              if (now !== last) changes.push([looked, at]);
              last = now;
              looked = at;
            }}
            return changes; }})()''')
        self.assertGreaterEqual(len(changes), 8, changes)
        # The longest two changes can be apart: under 100 ms only if they truly were.
        # A draw the loaded page makes late brings the next one closer, so the beat is
        # the middle gap; a cursor blinking twice as fast shows in it all the same.
        gaps = sorted(after - before for (before, _), (_, after) in zip(changes, changes[1:]))
        self.assertGreater(gaps[len(gaps) // 2], 100, gaps)


    def test_the_beep_is_the_players_tone(self):
        # Tab at the sign-on's name field beeps: 800 Hz for 150 ms, faded in and out
        # over 5 ms, at 0.15 of full scale (rt::kBeepTone).
        self.open()
        self.browser.evaluate('''(() => {
            const Oscillator = OscillatorNode, ramp = AudioParam.prototype.linearRampToValueAtTime;
            window.tones = [];
            window.OscillatorNode = function (audio, options) {
              window.tones.push({ frequency: options.frequency, ramps: [] });
              return new Oscillator(audio, options);
            };
            AudioParam.prototype.linearRampToValueAtTime = function (value, time) {
              window.tones.at(-1).ramps.push([value, time]);
              return ramp.call(this, value, time);
            }; })()''')
        for _ in range(2):  # the first may come before the audio has started
            self.browser.press('Tab')
            self.browser.evaluate('coursePlayer.idle()')
        tones = self.browser.evaluate('window.tones')
        self.assertGreaterEqual(len(tones), 1)
        self.assertEqual(tones[-1]['frequency'], 800)
        (level, fade_end), (silent, end) = tones[-1]['ramps']
        self.assertAlmostEqual(level, 0.15)
        self.assertEqual(silent, 0)
        self.assertAlmostEqual(end - fade_end, 0.145, places=6)


# The key bar's buttons, in order, by the key script's name of the key each sends.
KEY_BAR = {'Space': 'Space', 'Enter': 'Enter', 'Bksp': 'Backspace', 'Esc': 'Esc', 'Up': 'Up', 'Down': 'Down',
           'Left': 'Left', 'Right': 'Right', 'PgUp': 'PgUp', 'PgDn': 'PgDn'}
BAR_BUTTONS = list(KEY_BAR.values()) + ['Keyboard']


class TouchTypist:
    """A learner on a phone, typing a key script: a named key is a tap on its key bar
    button (a touch at the button the accessibility tree names), a character is typed
    on the device's keyboard into the field the bar's "Keyboard" opened. Each tap and
    each character is waited for until the page has taken it."""

    def __init__(self, browser):
        self.browser = browser
        self.buttons = browser.buttons()
        browser.evaluate("window.taken = 0; for (const kind of ['click', 'input']) addEventListener(kind, () => taken++, true)")
        self.tap('Keyboard')

    def evaluate(self, expression):
        return self.browser.evaluate(expression)

    def taken(self, action):
        before = self.evaluate('taken')
        action()
        deadline = time.monotonic() + 10
        while self.evaluate('taken') == before:
            if time.monotonic() > deadline:
                raise AssertionError('the page took no tap or character')
            time.sleep(0.005)

    def tap(self, name):
        x, y, width, height = self.buttons[name]
        self.taken(lambda: self.browser.tap(x + width / 2, y + height / 2))

    def press(self, name):
        if name in KEY_BAR:
            self.tap(KEY_BAR[name])
        elif len(name) == 1:
            self.taken(lambda: self.browser.call('Input.insertText', text=name))
        else:
            raise AssertionError(f'{name} is neither on the key bar nor on a device keyboard')


def next_frame(browser):
    browser.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))')


class Touch(CourseSite):
    """The course on a touch screen: the key bar, the device keyboard's field and the
    layout of a phone (Chromium's touch emulation)."""

    def setUp(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest("touch is emulated with Chromium's DevTools protocol")
        super().setUp()

    def box(self, element):
        return self.browser.evaluate(f'''(() => {{ const r = document.getElementById('{element}').getBoundingClientRect();
            return [r.x, r.y, r.width, r.height]; }})()''')

    def settled_box(self, element):
        """The element's box once the page has laid itself out again (it stays the same
        for a tenth of a second)."""
        boxes = [None, self.box(element)]
        while boxes[-1] != boxes[-2] or not boxes[-1][2]:
            time.sleep(0.1)
            boxes.append(self.box(element))
        return boxes[-1]

    def shown(self):
        return not self.browser.evaluate("document.getElementById('keys').hidden")

    def test_a_phone_takes_the_whole_walkthrough_by_taps_and_its_keyboard(self):
        self.browser.emulate_phone(390, 844)
        self.open()
        typist = TouchTypist(self.browser)
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')
        compared = []

        def compare(name):
            self.assert_shows_snapshot(name)
            compared.append(name)

        type_keys(typist, self.keys, on_snap=compare)
        self.assertEqual(compared, [item[1] for item in self.keys if item[0] == 'snap'])
        wait_for_end(self.browser)
        self.assert_shows_snapshot('end')
        self.assertTrue(self.shown())
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').value"), '')
        # The bar's controls, the print-out's too, all lie inside the phone's window.
        self.assertFalse(self.browser.evaluate("document.getElementById('print').hidden"))
        controls = self.browser.evaluate('''[...document.querySelectorAll('#bar button, #bar a')]
            .filter((c) => !c.hidden).map((c) => { const r = c.getBoundingClientRect();
              return [c.textContent, r.left, r.top, r.right, r.bottom]; })''')
        # Back to the course, Text view, Steady cursor, Fullscreen, Key bar, and the print-out's two.
        self.assertEqual(len(controls), 7)
        for name, left, top, right, bottom in controls:
            self.assertTrue(left >= 0 and right <= 390 and top >= 0 and bottom <= 844, name)
        self.assert_no_console_error()

    def test_the_screen_and_the_key_bar_fit_each_shape_of_screen(self):
        # Upright, the screen takes the full width at the top and the bar sits under it;
        # on its side the bar is beside the screen, which takes the whole height above
        # the player's bar; a tablet has it under. Every button is named by its key, at
        # least 44x44 CSS pixels, inside the window and off the screen; nothing scrolls.
        self.browser.emulate_phone(390, 844)
        self.open()
        for width, height, scale, shape in ((390, 844, 3, 'upright'), (844, 390, 3, 'beside'),
                                            (1024, 768, 2, 'under'), (1366, 768, 1, 'beside')):
            with self.subTest(f'{width}x{height}'):
                self.browser.emulate_phone(width, height, scale)
                x, y, w, h = self.settled_box('screen')
                bar_top = self.box('bar')[1]
                buttons = {name: box for name, box in self.browser.buttons().items() if name in BAR_BUTTONS}
                self.assertEqual(list(buttons), BAR_BUTTONS)
                self.assertFalse(self.browser.evaluate('document.scrollingElement.scrollHeight > innerHeight || '
                                                       'document.scrollingElement.scrollWidth > innerWidth'))
                for name, (bx, by, bw, bh) in buttons.items():
                    self.assertGreaterEqual(min(bw, bh), 44, name)
                    self.assertTrue(bx >= 0 and bx + bw <= width and by + bh <= bar_top, name)
                    self.assertTrue(bx >= x + w or by >= y + h, f'{name} lies on the screen')
                self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
                if shape == 'upright':
                    self.assertEqual((x, y, w), (0, 0, width))
                    self.assertTrue(all(by >= h for _, by, _, _ in buttons.values()))
                elif shape == 'beside':
                    self.assertAlmostEqual(h, bar_top, delta=1)
                    self.assertTrue(all(bx >= x + w for bx, _, _, _ in buttons.values()))
                else:
                    self.assertTrue(all(by >= y + h for _, by, _, _ in buttons.values()))

    def test_the_bar_shows_at_a_touch_and_hides_at_a_key_of_a_keyboard(self):
        # A laptop with a touch screen: no bar until the screen is touched; a key of the
        # keyboard hides it (and goes to the course); the "Key bar" button shows and
        # hides it, its own touch changing nothing else.
        self.open()
        self.assertFalse(self.shown())
        self.browser.tap(300, 200)
        next_frame(self.browser)
        self.assertTrue(self.shown())
        self.browser.press('P')
        self.browser.evaluate('coursePlayer.idle()')
        self.assertFalse(self.shown())
        self.assertIn('first name: P', ' '.join(self.browser.evaluate('coursePlayer.text()').split()))
        x, y, w, h = self.browser.buttons()['Key bar']
        for expected in (True, False):
            self.browser.tap(x + w / 2, y + h / 2)
            next_frame(self.browser)
            self.assertEqual(self.shown(), expected)
            self.assertEqual(self.browser.evaluate("document.getElementById('show-keys').ariaPressed"),
                             str(expected).lower())

    def test_a_key_on_a_focused_bar_button_presses_that_button(self):
        # A switch or a screen reader focuses a button of the key bar and presses it with
        # Enter or Space: the button's key goes to the course, not Enter or Space, and
        # the bar stays.
        self.browser.emulate_phone(390, 844)
        self.open()
        for key in 'Pa':
            self.browser.call('Input.insertText', text=key)
        self.browser.evaluate('coursePlayer.idle()')
        for key in ('Enter', 'Space'):
            self.browser.evaluate('document.querySelector(\'#keys [data-key="Bksp"]\').focus()')
            self.browser.press(key)
            self.browser.evaluate('coursePlayer.idle()')
        self.assertTrue(self.shown())
        [row] = [line for line in self.browser.evaluate('coursePlayer.text()').splitlines() if 'first name:' in line]
        self.assertEqual(row.split('first name:')[1].strip(), '')

    def test_a_pinch_on_the_screen_zooms_nothing_and_the_page_never_scrolls(self):
        # The screen takes every gesture for itself; outside it the browser's own zoom
        # still works.
        self.browser.emulate_phone(390, 844)
        self.open()
        scale = lambda: self.browser.evaluate('visualViewport.scale')  # noqa: E731
        self.browser.pinch(195, 150)
        next_frame(self.browser)
        self.assertEqual(scale(), 1)
        self.browser.call('Input.synthesizeScrollGesture', x=195, y=150, yDistance=-300, xDistance=-100,
                          gestureSourceType='touch')
        self.assertEqual(self.browser.evaluate('[scrollX, scrollY, visualViewport.offsetTop]'), [0, 0, 0])
        self.browser.pinch(195, 650)
        next_frame(self.browser)
        self.assertGreater(scale(), 1.5)

    def test_a_dead_key_composes_in_the_typing_field(self):
        # A hardware keyboard's dead key, as an engine whose focus is in a text field
        # reports it: the key 'Dead', which types nothing, an input method's composition
        # (^), then the composed character, which goes to the course alone.
        self.open()
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')
        for dead, code, composed in (('^', 'Backquote', '\u00ea'), ('\u00b4', 'Equal', '\u00e9')):
            self.browser.call('Input.dispatchKeyEvent', type='rawKeyDown', key='Dead', code=code)
            self.browser.call('Input.imeSetComposition', text=dead, selectionStart=1, selectionEnd=1)
            self.browser.call('Input.dispatchKeyEvent', type='keyUp', key='Dead', code=code)
            self.browser.call('Input.dispatchKeyEvent', type='rawKeyDown', key='Process', code='KeyE',
                              windowsVirtualKeyCode=229)
            self.browser.call('Input.insertText', text=composed)
            self.browser.call('Input.dispatchKeyEvent', type='keyUp', key='e', code='KeyE')
        self.browser.evaluate('coursePlayer.idle()')
        [row] = [line for line in self.browser.evaluate('coursePlayer.text()').splitlines() if 'first name:' in line]
        self.assertEqual(row.split('first name:')[1].strip(), '\u00ea\u00e9')
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').value"), '')
        self.assert_no_console_error()


def removed(name):
    return lambda site: os.remove(os.path.join(site, name))


def cut(name):
    def change(site):
        path = os.path.join(site, name)
        os.truncate(path, os.path.getsize(path) // 2)
    return change


def damaged(name):
    """The file with 64 bytes of 0xFF over its middle and over its first line."""
    def change(site):
        with open(os.path.join(site, name), 'r+b') as f:
            for at in (0, os.path.getsize(f.name) // 2):
                f.seek(at)
                f.write(b'\xff' * 64)
    return change


class StartFailures(CourseSite):
    """Each way the player cannot start is said in the page's alert, with what to do,
    within a few seconds; the loading line does not stay."""

    # (what, how the site is changed, how the page is opened, words of the alert)
    CASES = (
        ('without JavaScript', None, 'no-script', 'Turn JavaScript on'),
        ('from a file', None, 'file', 'python3 -m http.server'),
        ('without WebAssembly', None, 'no-wasm', 'has no WebAssembly'),
        ('the wasm missing', removed('course_player.wasm'), 'http', 'course_player.wasm is missing'),
        ('the wasm cut short', cut('course_player.wasm'), 'http', 'course_player.wasm is damaged or cut short'),
        ('the wasm damaged', damaged('course_player.wasm'), 'http', 'course_player.wasm is damaged'),
        ('the bundle missing', removed('course.bundle'), 'http', 'course.bundle is missing'),
        ('the bundle damaged', damaged('course.bundle'), 'http', 'course.bundle is damaged'),
        ('the glue missing', removed('course_player.js'), 'http', 'course_player.js is missing'),
        ('the page script missing', removed('player.js'), 'http', 'player.js or a script it needs'),
    )

    def setUp(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest("the page's alerts are read from Chromium's accessibility tree")
        super().setUp()

    def open_broken(self, change, how):
        """Opens a copy of the site, changed by `change`, as `how` says."""
        site = tempfile.mkdtemp(prefix='course-broken-site-', dir=self.folder.name)
        shutil.copytree(self.site.folder, site, dirs_exist_ok=True)
        if change:
            change(site)
        if how == 'file':
            self.browser.navigate('file://' + os.path.join(site, 'index.html'))
            return
        served = Site(site)
        self.addCleanup(served.close)
        script = None
        if how == 'no-script':
            self.browser.call('Emulation.setScriptExecutionDisabled', value=True)
        elif how == 'no-wasm':
            script = self.browser.call('Page.addScriptToEvaluateOnNewDocument', source='delete window.WebAssembly')
        self.browser.navigate(served.url)
        if script:
            self.browser.call('Page.removeScriptToEvaluateOnNewDocument', identifier=script['identifier'])

    def test_each_start_failure_is_said_in_the_alert(self):
        for what, change, how, words in self.CASES:
            with self.subTest(what):
                self.open_broken(change, how)
                deadline = time.monotonic() + 5
                while not self.browser.alerts() and time.monotonic() < deadline:
                    time.sleep(0.05)
                [alert] = self.browser.alerts()
                self.assertIn(words, alert)
                if how != 'no-script':
                    self.assertEqual(self.browser.evaluate("document.getElementById('status').textContent"), '')
                self.browser.call('Emulation.setScriptExecutionDisabled', value=False)

    def test_the_loading_bar_shows_the_wasm_bytes_as_they_arrive(self):
        # The wasm sent 64 KB at a time; the bar's words are kept at every change.
        self.browser.call('Page.addScriptToEvaluateOnNewDocument', source='''window.seen = [];
            new MutationObserver(() => { const words = document.getElementById('loaded-bytes');
              if (words && words.textContent !== seen[seen.length - 1]) seen.push(words.textContent); })
              .observe(document, { subtree: true, childList: true, characterData: true });''')
        slow = Site(self.site.folder, slow='course_player.wasm')
        self.addCleanup(slow.close)
        self.browser.open(slow.url)
        megabytes = f'{os.path.getsize(os.path.join(self.site.folder, "course_player.wasm")) / 1e6:.1f}'
        seen = [words for words in self.browser.evaluate('seen') if words]
        self.assertGreater(len(seen), 3, seen)
        self.assertEqual(seen[0], f'0.0 of {megabytes} MB')
        self.assertEqual(seen[-1], f'{megabytes} of {megabytes} MB')
        self.assertTrue(self.browser.evaluate("document.getElementById('loading').hidden"))
        self.assert_no_console_error()


class Timing(CourseSite):
    def test_a_waiting_page_costs_under_one_percent_of_the_time(self):
        if ENGINE.__name__ != 'chromium':
            self.skipTest("the page's script time is read from Chromium's DevTools protocol")
        self.open()
        self.browser.call('Performance.enable', timeDomain='timeTicks')
        self.browser.evaluate('coursePlayer.idle()')

        def script_seconds():
            metrics = {m['name']: m['value'] for m in self.browser.call('Performance.getMetrics')['metrics']}
            return metrics['ScriptDuration'], metrics['Timestamp']

        script_start, wall_start = script_seconds()
        time.sleep(10)
        script_end, wall_end = script_seconds()
        share = (script_end - script_start) / (wall_end - wall_start)
        print(f'idle script time: {share * 100:.3f} % of {wall_end - wall_start:.1f} s', file=sys.stderr)
        self.assertLess(share, 0.01)

    def test_the_crossword_pause_takes_its_real_time(self):
        # After an answer the crossword shows its verdict for 1100 steps of 1 ms.
        self.open()
        self.type_keys(self.keys_until_snap('crossword-1-across')[:-1])  # all but the Enter of the answer
        self.browser.evaluate('coursePlayer.idle()')
        self.browser.press('Enter')
        seconds = self.browser.evaluate('''(async () => {
            while (!coursePlayer.text().includes('Your answer is correct!'))
              await new Promise((r) => requestAnimationFrame(r));
            const start = performance.now();
            await coursePlayer.idle();
            return (performance.now() - start) / 1000; })()''')
        print(f'the 1.1 s pause took {seconds:.3f} s', file=sys.stderr)
        self.assertAlmostEqual(seconds, 1.1, delta=1.1 * 0.05)


if __name__ == '__main__':
    arguments = argparse.ArgumentParser()
    arguments.add_argument('course')
    arguments.add_argument('player')
    arguments.add_argument('--engine', choices=('chromium', 'firefox', 'webkit'), default='chromium')
    known, rest = arguments.parse_known_args()
    COURSE, PLAYER = os.path.abspath(known.course), os.path.abspath(known.player)
    ENGINE = importlib.import_module(known.engine)
    if not os.environ.get('COURSE_REQUIRE_PLAYER'):
        if not os.path.exists(os.path.join(PLAYER, 'course_player.wasm')):
            print(f'skipped: no player in {PLAYER} (build it with scripts/build web)')
            sys.exit(77)
        if not ENGINE.installed():
            print(f'skipped: no {known.engine} installed (scripts/install-deps web installs it)')
            sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
