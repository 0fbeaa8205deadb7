"""WebKitGTK for the browser tests: Debian's webkit2gtk-driver (WebKitWebDriver and the
MiniBrowser it drives) under a private Xvfb, over the W3C WebDriver protocol (HTTP on
127.0.0.1): a session, its url, script execution, key actions and refresh.

The protocol has no console, so the site serves the page with PRELUDE first, which
keeps the console's errors and the uncaught ones where console_errors reads them."""
import contextlib
import fcntl
import functools
import glob
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from driver import Driver, Xvfb, free_port, stop
from webdriver_keys import key_actions

WEBDRIVER = shutil.which('WebKitWebDriver') or '/usr/bin/WebKitWebDriver'
MINIBROWSER = next(iter(glob.glob('/usr/lib/*/webkit2gtk-4.1/MiniBrowser')), 'MiniBrowser')

# The test's scripts run through eval (the protocol has no other way to give a
# statement's value), which the page's Content-Security-Policy refuses: the site is
# served without it here (browser_ContentSecurity checks the policy in Chromium).
PAGE_POLICY = False

PRELUDE = '''window.courseConsoleErrors = [];
{ const error = console.error.bind(console);
  console.error = (...args) => { courseConsoleErrors.push(args.join(' ')); error(...args); };
  addEventListener('error', (e) => courseConsoleErrors.push(e.message));
  addEventListener('unhandledrejection', (e) => courseConsoleErrors.push(String(e.reason))); }'''

# The expression's value, awaited, as {value} or {error}; undefined comes back as null.
EXECUTE = '''const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (0, eval)(arguments[0]))
  .then((value) => done({ value: value === undefined ? null : value }),
        (e) => done({ error: e && e.stack ? `${e}\n${e.stack}` : String(e) }));'''


# Notes the time of the page's last key and composition event, once a page.
SETTLED_SETUP = '''if (!window.keySettled) {
  let last = 0;
  for (const kind of ['keydown', 'keyup', 'compositionend', 'input'])
    addEventListener(kind, () => { last = performance.now(); }, true);
  window.keySettled = () => {
    if (!last || performance.now() - last < 100) return false;
    last = 0;
    return true;
  };
}'''


class PageLost(RuntimeError):
    """WebKit lost the page: its web process ended under it (as one now and then does on
    a loaded machine), and the command in flight answers an unknown error, "Could not
    parse script result" or none at all, or that the session was deleted "because of
    page crash or hang". A web process killed in the middle of a walk answers so."""


def page_lost(error, message):
    return (error == 'unknown error' and message in ('', 'Could not parse script result')) or \
        'page crash or hang' in message


START_ATTEMPTS = 3
START_TIMEOUT = 60


@contextlib.contextmanager
def start_lock():
    """One WebKit start at a time among the tests that run side by side: sessions asked
    for at once on a loaded machine are where one was seen never to come."""
    with open(os.path.join(tempfile.gettempdir(), 'course-webkit-start.lock'), 'w') as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        yield


def installed():
    return os.path.exists(WEBDRIVER) and os.path.exists(MINIBROWSER)


@functools.cache
def sandbox_works():
    """Whether bubblewrap can make WebKit's sandbox here: MiniBrowser leaves it off
    unless asked, and inside a chroot (scripts/fresh-machine) bubblewrap cannot make
    its mounts, where a web process asked to use it never starts."""
    return subprocess.run(['bwrap', '--ro-bind', '/', '/', 'true'], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


class Browser(Driver):
    """A MiniBrowser in a WebDriver session of its own, on its own X display."""

    def __init__(self):
        # A session that has not come in START_TIMEOUT seconds is not coming: on a
        # loaded machine a MiniBrowser now and then never reports to its driver, and a
        # fresh driver on a fresh display starts where the first hung.
        for attempt in range(START_ATTEMPTS):
            try:
                with start_lock():
                    self.start()
                break
            except (OSError, RuntimeError):
                self.close()
                if attempt + 1 == START_ATTEMPTS:
                    raise
        self.call('POST', '/timeouts', {'script': 100_000})

    def start(self):
        self.session = None
        self.home = tempfile.mkdtemp(prefix='course-webkit-')
        self.x = Xvfb()
        port = free_port()
        # A fresh profile: WebKit keeps its storage and caches under the home folder
        # (Mesa's shader cache not at all, which a web process still writes while the
        # browser closes).
        env = {**os.environ, 'DISPLAY': self.x.display, 'HOME': self.home, 'MESA_SHADER_CACHE_DISABLE': 'true',
               **{name: os.path.join(self.home, folder) for name, folder in
                  (('XDG_CONFIG_HOME', 'config'), ('XDG_CACHE_HOME', 'cache'), ('XDG_DATA_HOME', 'data'))}}
        self.process = subprocess.Popen([WEBDRIVER, f'--port={port}', '--host=127.0.0.1'], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server = f'http://127.0.0.1:{port}'
        self.errors = []
        self.german = False  # the display's layout
        self.wait_until_ready()
        # Whatever would go to a host other than this one meets a proxy that is not there.
        args = ['--automation'] + (['--enable-sandbox'] if sandbox_works() else [])
        capabilities = {'webkitgtk:browserOptions': {'binary': MINIBROWSER, 'args': args},
                        'proxy': {'proxyType': 'manual', 'httpProxy': '127.0.0.1:9', 'sslProxy': '127.0.0.1:9',
                                  'noProxy': ['127.0.0.1']}}
        session = self.request('POST', '/session', {'capabilities': {'alwaysMatch': capabilities}},
                               timeout=START_TIMEOUT)
        self.session = f'/session/{session["sessionId"]}'

    def wait_until_ready(self):
        deadline = time.monotonic() + 30
        while True:
            try:
                if self.request('GET', '/status').get('ready'):
                    return
            except (OSError, RuntimeError):
                pass
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError('WebKitWebDriver did not start')
            time.sleep(0.05)

    def request(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.server + path, data=data, method=method,
                                         headers={'Content-Type': 'application/json'})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return json.loads(reply.read())['value']
        except urllib.error.HTTPError as e:
            value = json.loads(e.read())['value']
            error, message = value.get('error'), value.get('message') or ''
            kind = PageLost if page_lost(error, message) else RuntimeError
            raise kind(f'{method} {path}: {error}: {message}') from None

    def call(self, method, path, body=None):
        """A command of the session."""
        return self.request(method, self.session + path, body)

    def evaluate(self, expression):
        reply = self.call('POST', '/execute/async', {'script': EXECUTE, 'args': [expression]})
        if 'error' in reply:
            raise RuntimeError(f'{expression}: {reply["error"]}')
        return reply['value']

    def open(self, url):
        self.load('POST', '/url', {'url': url})
        self.evaluate('coursePlayer.ready')

    def reload(self):
        self.load('POST', '/refresh', {})

    def load(self, *command):
        """Loads a page with a command of the session, and waits until its player is
        there: the command may answer before the page's module scripts have run, so the
        old page is marked so that it is not taken for the new one."""
        self.keep_errors()
        self.evaluate('window.courseLeaving = true')
        self.call(*command)
        deadline = time.monotonic() + 60
        while not self.evaluate("!window.courseLeaving && typeof coursePlayer === 'object'"):
            if time.monotonic() > deadline:
                raise RuntimeError('the page did not load')
            time.sleep(0.05)

    def press(self, name):
        self.call('POST', '/actions', {'actions': [{'type': 'key', 'id': 'keyboard', 'actions': key_actions(name)}]})

    def press_german(self, german):
        """A German keyboard's key press as real X key events through GTK (xdotool, the
        display's layout German), into the browser's window: a dead key and the key after
        it too, which the page's typing field, holding the focus, composes."""
        display = {**os.environ, 'DISPLAY': self.x.display}
        if not self.german:
            subprocess.run(['setxkbmap', 'de'], env=display, check=True)
            self.german = True
        window = subprocess.run(['xdotool', 'search', '--onlyvisible', '--class', 'MiniBrowser'], env=display,
                                capture_output=True, text=True, check=True).stdout.split()[-1]
        self.evaluate(SETTLED_SETUP)
        subprocess.run(['xdotool', 'windowfocus', '--sync', window, 'key', *german.keys.split()], env=display,
                       check=True)
        # xdotool is done when X has the events, not when the page has: the key is
        # taken once the page has had no key or composition event for a tenth of a second.
        deadline = time.monotonic() + 10
        while not self.evaluate('window.keySettled()') and time.monotonic() < deadline:
            time.sleep(0.02)
        return True

    def keep_errors(self):
        """Keeps the errors of the page that is about to go."""
        self.errors += self.page_errors()

    def page_errors(self):
        try:
            return self.evaluate('window.courseConsoleErrors || []')
        except RuntimeError:
            return []

    def console_errors(self):
        return self.errors + self.page_errors()

    def close(self):
        try:
            if self.session:
                self.request('DELETE', self.session)
        except (OSError, RuntimeError):
            pass
        finally:
            if getattr(self, 'process', None):
                stop(self.process)
                self.process = None
            if getattr(self, 'x', None):
                self.x.close()
                self.x = None
            shutil.rmtree(self.home, ignore_errors=True)
