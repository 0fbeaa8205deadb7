"""Headless Chromium on a course site, for the browser tests: a web server for the
site on 127.0.0.1, Debian's chromium with a fresh profile, and the DevTools protocol
over its websocket (python3-websocket) to evaluate script and type real key events.
It also holds what every engine's test shares: the site's server and the typist of key
scripts (the key events of a key script's names, `NAMED`)."""
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

from driver import Driver, stop

CHROMIUM = shutil.which('chromium') or '/usr/bin/chromium'


def installed():
    return os.path.exists(CHROMIUM)


def read_text(path):
    try:
        with open(path, encoding='utf-8') as f:
            return f.read()
    except FileNotFoundError:
        return ''


class Site:
    """Serves `folder` on 127.0.0.1 at a free port until closed; with a `prelude`, each
    HTML page with that script first (for a driver that must watch the page itself);
    with `policy` false, each HTML page without its Content-Security-Policy (for a
    driver that runs the test's scripts through eval, which the policy refuses); the
    file named `slow` 64 KB at a time, a twentieth of a second apart."""

    def __init__(self, folder, prelude=None, slow=None, policy=True):
        self.folder = folder

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                              '.js': 'text/javascript'}

            def do_GET(self):
                path = self.translate_path(self.path)
                if os.path.isdir(path):
                    path = os.path.join(path, 'index.html')
                if slow and os.path.basename(path) == slow:
                    return self.send_slowly(path)
                if (policy and not prelude) or not path.endswith('.html') or not os.path.isfile(path):
                    return super().do_GET()
                with open(path, 'rb') as f:
                    page = f.read()
                if prelude:
                    page = page.replace(b'<head>', f'<head>\n<script>{prelude}</script>'.encode(), 1)
                if not policy:
                    page = re.sub(rb'<meta http-equiv="Content-Security-Policy"[^>]*>', b'', page)
                self.send_response(200)
                self.send_header('Content-Type', 'text/html; charset=utf-8')
                self.send_header('Content-Length', str(len(page)))
                self.end_headers()
                self.wfile.write(page)

            def send_slowly(self, path):
                with open(path, 'rb') as f:
                    data = f.read()
                self.send_response(200)
                self.send_header('Content-Type', self.guess_type(path))
                self.send_header('Content-Length', str(len(data)))
                self.end_headers()
                for at in range(0, len(data), 65536):
                    self.wfile.write(data[at:at + 65536])
                    self.wfile.flush()
                    time.sleep(0.05)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                                      functools.partial(Handler, directory=folder))
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser(Driver):
    """A headless Chromium with one page; `call` sends a DevTools command to the page."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='course-chromium-')
        args = [CHROMIUM, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required', '--window-size=1024,800',
                # What background connections remain resolve no name and meet a proxy on
                # 127.0.0.1 that is not there (loopback never goes through a proxy).
                '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--proxy-server=127.0.0.1:9',
                f'--user-data-dir={self.profile}', '--remote-debugging-port=0', 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')  # root cannot use Chromium's sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.next_id = 0
        self.events = []
        self.errors = []
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + 30
        while len(read_text(port_file).split()) != 2:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError('chromium did not start')
            time.sleep(0.05)
        port, path = read_text(port_file).split()
        self.socket = websocket.create_connection(f'ws://127.0.0.1:{port}{path}', timeout=120,
                                                  suppress_origin=True)
        target = self.command('Target.createTarget', url='about:blank')['targetId']
        self.session = self.command('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        self.requests = {}       # the URL of each request, by its id
        self.failed = []         # the requests that failed, or were answered with an error
        self.call('Page.enable')
        self.call('Runtime.enable')
        self.call('Network.enable')
        self.call('Log.enable')

    def command(self, method, session=None, **params):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError(f'{method}: {reply["error"]}')
                return reply['result']
            self.note(reply)

    def call(self, method, **params):
        return self.command(method, self.session, **params)

    def evaluate(self, expression):
        """The value of a script expression (awaited when it is a promise)."""
        reply = self.call('Runtime.evaluate', expression=expression, awaitPromise=True, returnByValue=True)
        if 'exceptionDetails' in reply:
            raise RuntimeError(f'{expression}: {reply["exceptionDetails"]}')
        return reply['result'].get('value')

    def open(self, url):
        self.navigate(url)
        self.evaluate('coursePlayer.ready')

    def reload(self):
        self.events.clear()
        self.call('Page.reload')
        self.wait_for_event('Page.loadEventFired')

    def wait_for_event(self, method, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(e.get('method') == method for e in self.events):
                return
            self.note(json.loads(self.socket.recv()))
        raise RuntimeError(f'no {method}')

    def note(self, event):
        """Keeps an event for wait_for_event; the console's errors, uncaught exceptions
        and the browser's own errors (a resource that failed to load) for
        console_errors; and the requests that failed for failed_requests."""
        self.events.append(event)
        method, params = event.get('method'), event.get('params', {})
        if method == 'Runtime.consoleAPICalled' and params['type'] == 'error':
            self.errors.append(' '.join(str(a.get('value', a.get('description'))) for a in params['args']))
        elif method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.errors.append(details.get('exception', {}).get('description') or details['text'])
        elif method == 'Log.entryAdded' and params['entry']['level'] == 'error':
            self.errors.append(params['entry']['text'])
        elif method == 'Network.requestWillBeSent':
            self.requests[params['requestId']] = params['request']['url']
        elif method == 'Network.responseReceived' and params['response']['status'] >= 400:
            self.failed.append(f'{params["response"]["url"]}: {params["response"]["status"]}')
        elif method == 'Network.loadingFailed':
            self.failed.append(f'{self.requests.get(params["requestId"])}: {params["errorText"]}')

    def failed_requests(self):
        return list(self.failed)

    def navigate(self, url):
        """Loads the page and waits for its load event alone (a page that may not start)."""
        self.events.clear()
        self.call('Page.navigate', url=url)
        self.wait_for_event('Page.loadEventFired')

    def emulate_phone(self, width, height, scale=3):
        """A device with touch, `width` x `height` CSS pixels of `scale` device pixels."""
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=scale,
                  mobile=True)
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def tap(self, x, y):
        """A finger's tap at x, y (CSS pixels of the viewport)."""
        self.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def pinch(self, x, y):
        """Two fingers spread apart from x, y (CSS pixels), 200 pixels each way."""
        def fingers(apart):
            return [{'x': x - apart, 'y': y, 'id': 1}, {'x': x + apart, 'y': y, 'id': 2}]
        self.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=fingers(10))
        for apart in range(20, 210, 10):
            self.call('Input.dispatchTouchEvent', type='touchMove', touchPoints=fingers(apart))
            time.sleep(0.016)
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def alerts(self):
        """The texts of the page's alerts (role="alert") that are shown, as the
        accessibility tree has them."""
        nodes = {node['nodeId']: node for node in self.call('Accessibility.getFullAXTree')['nodes']}

        def text(node):
            own = node.get('name', {}).get('value', '') if node.get('role', {}).get('value') == 'StaticText' else ''
            return own + ''.join(text(nodes[child]) for child in node.get('childIds', []) if child in nodes)
        return [text(node) for node in nodes.values()
                if node.get('role', {}).get('value') == 'alert' and not node.get('ignored') and text(node)]

    def buttons(self):
        """The page's buttons as the accessibility tree names them, each with its box in
        CSS pixels: {name: (x, y, width, height)}."""
        found = {}
        for node in self.call('Accessibility.getFullAXTree')['nodes']:
            if node.get('role', {}).get('value') == 'button' and not node.get('ignored'):
                model = self.call('DOM.getBoxModel', backendNodeId=node['backendDOMNodeId'])['model']
                found[node['name']['value']] = (model['border'][0], model['border'][1], model['width'], model['height'])
        return found

    def press(self, name):
        press(self, name)

    def press_german(self, german):
        return press_german(self, german)

    def close(self):
        self.socket.close()
        stop(self.process, self.profile)


# The key events of the course's named keys, from the page's own table (what a
# browser reports for each: key, code and the Windows key code); the first event of a
# name is the one typed. Chromium's Enter also carries the text "\r".
with open(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'page', 'key_events.json'),
          encoding='utf-8') as f:
    NAMED = {}
    for event in json.load(f):
        NAMED.setdefault(event['name'], event)


# Keys the course never gets, which the page's own controls take, beside the named keys.
PAGE_KEYS = {'F11': {'key': 'F11', 'code': 'F11', 'keyCode': 122}}
SHIFT = 8  # the DevTools protocol's modifier bit


def key_event(name):
    """The key event of a key script's key: a named key ('Enter', 'F5') or a character
    ('Space' is the blank), as a US keyboard types it; 'Shift+' before a named key holds
    Shift down with it ('Shift+Tab', 'Shift+F11')."""
    if name.startswith('Shift+'):
        return {**key_event(name[len('Shift+'):]), 'modifiers': SHIFT}
    if name in NAMED or name in PAGE_KEYS:
        event = NAMED.get(name) or PAGE_KEYS[name]
        return {'key': event['key'], 'code': event['code'], 'windowsVirtualKeyCode': event['keyCode'],
                'text': '\r' if name == 'Enter' else ''}
    char = ' ' if name == 'Space' else name
    if char == ' ':
        code, vk = 'Space', 32
    else:
        code = f'Key{char.upper()}' if char.isalpha() and char.isascii() else ''
        vk = ord(char.upper()) if char.isascii() and char.isalnum() else 0
    return {'key': char, 'code': code, 'windowsVirtualKeyCode': vk, 'text': char}


def press(browser, name):
    key_down(browser, key_event(name))
    key_up(browser, key_event(name))


def key_down(browser, event):
    down = {'type': 'keyDown' if event['text'] else 'rawKeyDown', **event}
    if not event['text']:
        del down['text']
    browser.call('Input.dispatchKeyEvent', **down)


def key_up(browser, event):
    browser.call('Input.dispatchKeyEvent', type='keyUp', key=event['key'], code=event['code'],
                 windowsVirtualKeyCode=event['windowsVirtualKeyCode'], modifiers=event.get('modifiers', 0))


def press_german(browser, german):
    """A German keyboard's key press as Chromium on Linux reports it: AltGr as its own
    key (AltGraph) around the character's key, which carries no modifier; a dead key as
    a key 'Dead' that types nothing, then the composed character on the next key."""
    def event(key, code, text=''):
        return {'key': key, 'code': code, 'windowsVirtualKeyCode': 0, 'text': text}

    character = event(german.text, german.code, german.text)
    before = {'AltGr': event('AltGraph', 'AltRight'), 'Dead': event('Dead', german.dead_code)}.get(german.kind)
    if before:
        key_down(browser, before)
    if german.kind == 'Dead':
        key_up(browser, before)
    key_down(browser, character)
    key_up(browser, character)
    if german.kind == 'AltGr':
        key_up(browser, before)
    return True


def parse_keys(text):
    """A key script as ('key', NAME), ('snap', NAME), ('wait', MS) and ('ahead',) items."""
    items = []
    for line in text.splitlines():
        if line.startswith('#'):
            continue
        at = 0
        while at < len(line):
            if line.startswith('{{', at):
                items.append(('key', '{'))
                at += 2
            elif line[at] == '{':
                end = line.index('}', at)
                word = line[at + 1:end]
                if word.startswith('snap '):
                    items.append(('snap', word[5:]))
                elif word.startswith('wait '):
                    items.append(('wait', int(word[5:])))
                elif word == 'ahead':
                    items.append(('ahead',))
                else:
                    items.append(('key', word))
                at = end + 1
            else:
                items.append(('key', 'Space' if line[at] == ' ' else line[at]))
                at += 1
    return items


def type_keys(browser, items, player='coursePlayer', on_snap=None):
    """Types a key script's items as a person would: each key once the course waits for
    it (a key after {ahead} at once), {wait MS} as real time; `on_snap` is called at
    each {snap} once the course waits. `player` is where the page's coursePlayer is."""
    ahead = False
    for item in items:
        if item[0] == 'key':
            if not ahead:
                browser.evaluate(f'Promise.resolve({player}.idle())')
            browser.press(item[1])
            ahead = False
        elif item[0] == 'ahead':
            ahead = True
        elif item[0] == 'wait':
            time.sleep(item[1] / 1000)
        elif item[0] == 'snap' and on_snap:
            browser.evaluate(f'Promise.resolve({player}.idle())')
            on_snap(item[1])
