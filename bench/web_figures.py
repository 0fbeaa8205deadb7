#!/usr/bin/python3
"""Figures of the browser player, each beside its floor measured in the same sitting
(the machine drifts, so the goals are ratios), in Debian's headless Chromium through
the DevTools protocol:

- the sizes of what `course web` writes, raw and gzip -9 (what the server sends);
- navigation to the first screen waiting for a key (`coursePlayer.ready`), cold (a
  fresh profile each time), beside a page that compiles the same wasm while it
  streams, fetches the bundle at the same time and draws once;
- each key of the sign-on and the first text page: from the key event to its echo
  drawn on the screen's canvas, and the work the key makes (from the page's first
  keydown listener to the end of the key's task: the program, the rendering, the
  drawing);
- the CPU of all Chromium's processes while the sign-on waits, beside the same
  browser on a page that redraws one 8x16 cell 7.5 times a second (the cursor's
  blink); and the tab's script time at the first text page, whose wait polls;
- the first screen over a slow link (1.6 Mbit/s, 150 ms round trips, the DevTools
  protocol's network conditions), with the floor page beside it.

The site is served on 127.0.0.1 gzip-compressed, as a server of static files that
keeps (or makes) gzip copies sends it.

  bench/web_figures.py [COURSE_BINARY [PLAYER_DIR [SECONDS]]]
  (defaults: build/course, build-web/player, 20 s for each idle figure)"""
import functools
import gzip
import http.server
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'hosts', 'browser', 'tests'))
from chromium import Browser, parse_keys, press  # noqa: E402

ROUNDS = 5
SLOW_LINK = {'offline': False, 'latency': 150, 'downloadThroughput': 200_000, 'uploadThroughput': 200_000}

# The first-frame floor: the wasm compiled while it streams and the bundle fetched at
# once, then one picture drawn.
FLOOR_PAGE = '''<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="1280" height="800"></canvas>
<script>
window.firstFrame = Promise.all([WebAssembly.compileStreaming(fetch('course_player.wasm')),
                                 fetch('course.bundle').then((r) => r.arrayBuffer())]).then(() => {
  const context = document.getElementById('screen').getContext('2d');
  context.fillStyle = '#00a';
  context.fillRect(0, 0, 1280, 800);
  return performance.now();
});
</script></body></html>'''

# The idle floor: a canvas of the player's size whose one 8x16 cell (enlarged as the
# player's is) changes 7.5 times a second, as the sign-on's cursor does.
IDLE_FLOOR_PAGE = '''<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="1280" height="800"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d');
let on = false;
setInterval(() => { on = !on; context.fillStyle = on ? '#aaa' : '#000'; context.fillRect(16, 32, 16, 32); },
            1000 / 7.5);
</script></body></html>'''

# Watches the keys and the screen's canvas for the key figures: each key's event time,
# the start of the page's first keydown listener, the end of the key's task (a message
# posted from that listener runs once the task and its microtasks are done) and the
# first drawing on the screen's canvas after it.
KEY_WATCH = '''
window.benchKeys = [];
document.addEventListener('keydown', (event) => {
  const key = { stamp: event.timeStamp, start: performance.now(), end: 0, drawn: 0 };
  window.benchKeys.push(key);
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { key.end = performance.now(); };
  channel.port2.postMessage(0);
}, { capture: true });
for (const name of ['drawImage', 'putImageData']) {
  const draw = CanvasRenderingContext2D.prototype[name];
  CanvasRenderingContext2D.prototype[name] = function (...args) {
    const result = draw.apply(this, args);
    const key = window.benchKeys.at(-1);
    if (this.canvas.id === 'screen' && key && !key.drawn) key.drawn = performance.now();
    return result;
  };
}
'''


COPIES = ('.gz', '.br')  # the compressed copies `course web` writes beside the files


class GzipSite:
    """Serves `folder` on 127.0.0.1 over HTTP/1.1, each file gzip -9 when the browser
    takes gzip (made once, when the server starts)."""

    def __init__(self, folder):
        types = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html', '.css': 'text/css',
                 '.json': 'application/json'}
        files = {}
        for name in os.listdir(folder):
            if name.endswith(COPIES):
                continue
            with open(os.path.join(folder, name), 'rb') as f:
                data = f.read()
            files['/' + name] = (data, gzip.compress(data, 9), types.get(os.path.splitext(name)[1],
                                                                       'application/octet-stream'))
        files['/'] = files['/index.html']

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = 'HTTP/1.1'

            # A response's headers and body are two writes: with Nagle's algorithm the
            # body's last segment waits for the browser's delayed ACK of the headers (up to
            # 40 ms a response on a kept-alive connection), which no server of static
            # files makes it wait.
            def setup(self):
                super().setup()
                self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

            def do_GET(self):
                found = files.get(self.path.split('?')[0])
                if not found:
                    self.send_response(404)
                    self.send_header('Content-Length', '0')
                    self.end_headers()
                    return
                raw, packed, kind = found
                zipped = 'gzip' in self.headers.get('Accept-Encoding', '')
                body = packed if zipped else raw
                self.send_response(200)
                self.send_header('Content-Type', kind)
                self.send_header('Content-Length', str(len(body)))
                self.send_header('Cache-Control', 'no-cache')
                if zipped:
                    self.send_header('Content-Encoding', 'gzip')
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def median_range(values, unit='ms', digits=0):
    return (f'median {statistics.median(values):.{digits}f} {unit} '
            f'({min(values):.{digits}f}-{max(values):.{digits}f})')


def fresh(action):
    """`action(browser)` in a browser with a fresh profile."""
    browser = Browser()
    try:
        return action(browser)
    finally:
        browser.close()


def first_frame(url, expression, network=None):
    def run(browser):
        if network:
            browser.call('Network.enable')
            browser.call('Network.emulateNetworkConditions', **network)
        browser.call('Page.navigate', url=url)
        return browser.evaluate(expression)
    return fresh(run)


PLAYER_READY = 'new Promise((r) => { const w = () => window.coursePlayer ? r(coursePlayer.ready) : setTimeout(w, 1); ' \
               'w(); }).then(() => performance.now())'
FLOOR_READY = 'new Promise((r) => { const w = () => window.firstFrame ? r(firstFrame) : setTimeout(w, 1); w(); })'


def start_up(site):
    player, floor = [], []
    for _ in range(ROUNDS):
        floor.append(first_frame(site.url + 'floor.html', FLOOR_READY))
        player.append(first_frame(site.url, PLAYER_READY))
    ratios = [p / f for p, f in zip(player, floor)]
    print(f'navigation to the first screen, cold ({ROUNDS} fresh profiles each): player {median_range(player)}, '
          f'floor {median_range(floor)}, ratio {statistics.median(ratios):.2f} '
          f'({min(ratios):.2f}-{max(ratios):.2f})')


def slow_link(site):
    player = [first_frame(site.url, PLAYER_READY, SLOW_LINK) for _ in range(3)]
    floor = [first_frame(site.url + 'floor.html', FLOOR_READY, SLOW_LINK) for _ in range(3)]
    print(f'first screen over 1.6 Mbit/s with 150 ms round trips: player {median_range(player)}, '
          f'floor {median_range(floor)}')


def process_tree(root):
    """The pids of `root` and every process under it."""
    children = {}
    for name in os.listdir('/proc'):
        if name.isdigit():
            try:
                with open(f'/proc/{name}/stat') as f:
                    parent = int(f.read().rsplit(')', 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(name))
    pids, todo = [], [root]
    while todo:
        pid = todo.pop()
        pids.append(pid)
        todo += children.get(pid, [])
    return pids


def cpu_seconds(pids):
    """User and system time of the processes, all together and of the renderers alone."""
    total = renderer = 0
    tick = os.sysconf('SC_CLK_TCK')
    for pid in pids:
        try:
            with open(f'/proc/{pid}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                is_renderer = b'--type=renderer' in f.read()
        except OSError:
            continue
        seconds = (int(fields[11]) + int(fields[12])) / tick
        total += seconds
        renderer += seconds if is_renderer else 0
    return total, renderer


def cpu_share(browser, seconds):
    pids = process_tree(browser.process.pid)
    (total0, renderer0), wall0 = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    (total1, renderer1), wall1 = cpu_seconds(pids), time.monotonic()
    return (total1 - total0) / (wall1 - wall0), (renderer1 - renderer0) / (wall1 - wall0)


def script_share(browser, seconds):
    def sample():
        metrics = {m['name']: m['value'] for m in browser.call('Performance.getMetrics')['metrics']}
        return metrics['ScriptDuration'], metrics['Timestamp']
    script0, wall0 = sample()
    time.sleep(seconds)
    script1, wall1 = sample()
    return (script1 - script0) / (wall1 - wall0)


def idle_cpu(site, seconds):
    def player(browser):
        browser.open(site.url)
        time.sleep(3)
        return cpu_share(browser, seconds)

    def floor(browser):
        browser.call('Page.navigate', url=site.url + 'idle_floor.html')
        browser.wait_for_event('Page.loadEventFired')
        time.sleep(3)
        return cpu_share(browser, seconds)
    (p_all, p_renderer), (f_all, f_renderer) = fresh(player), fresh(floor)
    print(f'CPU of all Chromium processes, {seconds:.0f} s at the sign-on field: player {p_all * 100:.2f} % of a core '
          f'(renderer {p_renderer * 100:.2f} %), floor {f_all * 100:.2f} % (renderer {f_renderer * 100:.2f} %), '
          f'ratio {p_all / f_all:.2f}')


# The sign-on (its first field after the first key, then each field) and the first text
# page's key, as the walkthrough types them.
def sign_on_keys():
    with open(os.path.join(ROOT, 'courses', 'demo', 'walkthrough.keys'), encoding='utf-8') as f:
        items = parse_keys(f.read())
    keys = []
    for item in items:
        if item == ('snap', 'text-four-steps'):
            break
        if item[0] == 'key':
            keys.append(item[1])
    return keys


def keys_and_text_page(site, seconds):
    def run(browser):
        browser.call('Page.addScriptToEvaluateOnNewDocument', source=KEY_WATCH)
        browser.open(site.url)
        names = sign_on_keys()
        for name in names:
            browser.evaluate('coursePlayer.idle()')
            press(browser, name)
        browser.evaluate('coursePlayer.idle()')
        keys = browser.evaluate('window.benchKeys')
        echoes = [k['drawn'] - k['stamp'] for k in keys if k['drawn']]
        typed = [k['drawn'] - k['start'] for name, k in zip(names, keys) if len(name) == 1 and k['drawn']][1:]
        if os.environ.get('BENCH_VERBOSE'):
            for name, k in zip(names, keys):
                print(f"  {name}: echo {k['drawn'] - k['stamp']:.1f} ms, drawn {k['drawn'] - k['start']:.1f} ms, "
                      f"task {k['end'] - k['start']:.1f} ms")
        first = keys[0]
        print(f'first key to its echo drawn: {first["drawn"] - first["stamp"]:.1f} ms '
              f'(its task {first["end"] - first["start"]:.1f} ms); each of the {len(echoes)} keys of the sign-on '
              f'and the first text page: {median_range(echoes, digits=1)}')
        print(f'work of a typed character (a one-cell change and the cursor), {len(typed)} keys after the first: '
              f'{median_range(typed, digits=2)}')
        browser.call('Performance.enable', timeDomain='timeTicks')
        time.sleep(2)
        print(f'script time, {seconds:.0f} s at the second text page (keyboard polled): '
              f'{script_share(browser, seconds) * 100:.2f} %')
    fresh(run)


def sizes(site_dir):
    """Each file of the site, gzip -9, and the .gz and .br copies `course web` wrote (the
    file itself where it wrote none)."""
    print('| file | bytes | gzip -9 | .gz | .br |\n|---|---|---|---|---|')
    totals = [0, 0, 0, 0]
    for name in sorted(os.listdir(site_dir)):
        if name in ('floor.html', 'idle_floor.html') or name.endswith(COPIES):
            continue
        path = os.path.join(site_dir, name)
        with open(path, 'rb') as f:
            data = f.read()
        row = [len(data), len(gzip.compress(data, 9))] + [
            os.path.getsize(path + copy if os.path.exists(path + copy) else path) for copy in COPIES]
        totals = [t + n for t, n in zip(totals, row)]
        print(f'| {name} | ' + ' | '.join(f'{n:,}' for n in row) + ' |')
    print('| the whole site | ' + ' | '.join(f'{n:,}' for n in totals) + ' |\n')


def main():
    course = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'course'))
    player = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build-web', 'player'))
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
    with tempfile.TemporaryDirectory() as work:
        site_dir = os.path.join(work, 'site')
        subprocess.run([course, 'web', os.path.join(ROOT, 'courses', 'demo'), site_dir, '--player', player],
                       check=True, stdout=subprocess.DEVNULL)
        sizes(site_dir)
        for name, page in (('floor.html', FLOOR_PAGE), ('idle_floor.html', IDLE_FLOOR_PAGE)):
            with open(os.path.join(site_dir, name), 'w', encoding='utf-8') as f:
                f.write(page)
        site = GzipSite(site_dir)
        try:
            start_up(site)
            keys_and_text_page(site, seconds / 2)
            idle_cpu(site, seconds)
            slow_link(site)
        finally:
            site.close()


if __name__ == '__main__':
    main()
