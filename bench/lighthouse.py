#!/usr/bin/python3
"""Lighthouse's accessibility, best-practices and performance scores of the browser
player, in Debian's headless Chromium (CHROME_PATH, /usr/bin/chromium unless set):

- the demo as `course web` writes it, served on 127.0.0.1 gzip-compressed: a
  navigation to the sign-on, a timespan while the sign-on is typed up to the second
  text page, a snapshot there, one with the text view open and one with the focus
  moved to the bar (Shift+F11);
- the demo as `course package` writes it for an LMS (SCORM 2004), served on 127.0.0.1
  with scorm-again's API in the page itself (the package's API discovery starts at its
  own window): a navigation to the sign-on and a snapshot at the same text page.

Lighthouse (a pinned version, with the puppeteer-core its user flows drive) comes from
npm: bench/lighthouse/package.json and package-lock.json, installed with `npm ci`
(which checks every module against the lock's integrity hash) into a folder of its own
under the cache folder, again whenever the lock changes. The full reports are written
to REPORT_DIR as HTML and JSON.

  bench/lighthouse.py [COURSE_BINARY [PLAYER_DIR [REPORT_DIR]]]
  (defaults: build/course, build-web/player, $TMPDIR/course-lighthouse)"""
import filecmp
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HERE = os.path.join(ROOT, 'bench', 'lighthouse')
sys.path.insert(0, os.path.join(ROOT, 'bench'))
sys.path.insert(0, os.path.join(ROOT, 'hosts', 'browser', 'tests'))
from chromium import press  # noqa: E402
from web_figures import GzipSite, sign_on_keys  # noqa: E402

CHROME = os.environ.get('CHROME_PATH', '/usr/bin/chromium')
CACHE = os.path.join(os.environ.get('XDG_CACHE_HOME') or os.path.expanduser('~/.cache'), 'course-bench', 'lighthouse')
SCORM_AGAIN = os.path.join(ROOT, 'lms', 'tests', 'browser', 'node_modules', 'scorm-again', 'dist', 'scorm-again.js')
DEMO = os.path.join(ROOT, 'courses', 'demo')
LEARNER = 'Morgan, Pat'  # the walkthrough's learner, as the LMS gives the name
DEVICES = {False: 'phone', True: 'desktop'}  # Lighthouse's default settings and its desktop ones
NAMES = ['P', 'a', 't', 'Enter', 'M', 'o', 'r', 'g', 'a', 'n', 'Enter']  # what the sign-on then does not ask


def install():
    """The pinned modules in CACHE, installed anew when the committed files differ from
    the ones they were installed from."""
    files = ('package.json', 'package-lock.json')
    current = all(os.path.exists(os.path.join(CACHE, name)) and
                  filecmp.cmp(os.path.join(HERE, name), os.path.join(CACHE, name), shallow=False) for name in files)
    if current and os.path.exists(os.path.join(CACHE, 'node_modules', '.package-lock.json')):
        return
    os.makedirs(CACHE, exist_ok=True)
    for name in files:
        shutil.copy(os.path.join(HERE, name), CACHE)
    print(f'installing Lighthouse into {CACHE} (npm ci)', file=sys.stderr)
    subprocess.run(['npm', 'ci', '--no-audit', '--no-fund', '--silent'], cwd=CACHE, check=True)


class KeyEvents:
    """Stands in for a browser to collect the DevTools key events `press` sends."""

    def __init__(self):
        self.sent = []

    def call(self, method, **params):
        self.sent.append(params)


def key_pairs(names):
    """Each key's [keyDown, keyUp] events, as the browser tests press it."""
    pairs = []
    for name in names:
        events = KeyEvents()
        press(events, name)
        pairs.append(events.sent)
    return pairs


def run_flow(plan, prefix):
    """The flow's reports, one dict each (see flow.mjs)."""
    plan_file = prefix + '.plan.json'
    with open(plan_file, 'w', encoding='utf-8') as f:
        json.dump(plan, f)
    shutil.copy(os.path.join(HERE, 'flow.mjs'), CACHE)  # beside its modules, which node finds from there
    reply = subprocess.run(['node', os.path.join(CACHE, 'flow.mjs'), plan_file, prefix], check=True,
                           stdout=subprocess.PIPE, text=True, env={**os.environ, 'CHROME_PATH': CHROME})
    return [json.loads(line) for line in reply.stdout.splitlines() if line.startswith('{')]


def web_site(course, player, work):
    """The demo as `course web` writes it."""
    site_dir = os.path.join(work, 'site')
    subprocess.run([course, 'web', DEMO, site_dir, '--player', player], check=True, stdout=subprocess.DEVNULL)
    return site_dir


def lms_site(course, player, work):
    """The demo's SCORM 2004 package, unzipped, with scorm-again's API made in its page
    before the page's own scripts, as the LMS would have it in the frame above."""
    zip_path = os.path.join(work, 'scorm2004.zip')
    subprocess.run([course, 'package', DEMO, zip_path, '--standard', 'scorm2004', '--player', player], check=True,
                   stdout=subprocess.DEVNULL)
    sco = os.path.join(work, 'sco')
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(sco)
    with open(SCORM_AGAIN, encoding='utf-8') as f:
        # Its source map is not in the npm package: the comment naming it would only
        # make Lighthouse report a map missing that is none of the course's.
        runtime = re.sub(r'^//# sourceMappingURL=.*$', '', f.read(), flags=re.M)
    with open(os.path.join(sco, 'scorm-again.js'), 'w', encoding='utf-8') as f:
        f.write(runtime)
    with open(os.path.join(sco, 'lms-api.js'), 'w', encoding='utf-8') as f:
        f.write(f'window.API_1484_11 = new Scorm2004API({{ autocommit: false, logLevel: 5 }});\n'
                f'API_1484_11.cmi.learner_name = {json.dumps(LEARNER)};\nAPI_1484_11.cmi.entry = "ab-initio";\n')
    page = os.path.join(sco, 'index.html')
    with open(page, encoding='utf-8') as f:
        html = f.read()
    with open(page, 'w', encoding='utf-8') as f:
        f.write(html.replace('<head>', '<head>\n<script src="scorm-again.js"></script>\n'
                                       '<script src="lms-api.js"></script>', 1))
    return sco


def web_flow(site, desktop, reports):
    return run_flow({'title': 'The demo in the browser', 'url': site.url, 'desktop': desktop, 'steps': [
        {'navigate': 'sign-on'},
        {'keys': 'the sign-on typed, to the second text page', 'events': key_pairs(sign_on_keys())},
        {'snapshot': 'a text page'},
        {'click': '#text-view'},
        {'snapshot': 'a text page, text view open'},
        {'press': key_pairs(['Shift+F11'])},
        {'snapshot': 'the bar with focus (Shift+F11)'},
    ]}, os.path.join(reports, 'web-' + DEVICES[desktop]))


def lms_flow(site, desktop, reports):
    keys = sign_on_keys()
    assert keys[:len(NAMES)] == NAMES, 'the walkthrough starts with the learner names'
    return run_flow({'title': 'The demo packaged for an LMS', 'url': site.url, 'desktop': desktop, 'steps': [
        {'navigate': 'packaged (SCORM 2004): sign-on'},
        {'keys': 'packaged: the sign-on typed, to the second text page', 'events': key_pairs(keys[len(NAMES):])},
        {'snapshot': 'packaged: a text page'},
    ]}, os.path.join(reports, 'lms-' + DEVICES[desktop]))


def show(steps):
    print('| page / moment | device | mode | accessibility | best practices | performance |\n'
          '|---|---|---|---|---|---|')
    for step in steps:
        scores = [step['scores'].get(c) for c in ('accessibility', 'best-practices', 'performance')]
        print(f'| {step["name"]} | {step["device"]} | {step["mode"]} | ' +
              ' | '.join('-' if s is None else str(s) for s in scores) + ' |')
    print(f'\nLighthouse {steps[0]["lighthouse"]}, {steps[0]["userAgent"]}')
    for step in steps:
        for audit in step['failed']:
            print(f'\n{step["name"]} ({step["device"]}): {audit["category"]} {audit["id"]}: {audit["title"]}')
            for item in audit['details']:
                print(f'  {item}')
        if step['found']:
            print(f'\n{step["name"]} ({step["device"]}), found without a score:')
            for finding in step['found']:
                print(f'  {finding}')
    print()
    for step in steps:
        if step['metrics']:
            print(f'{step["name"]} ({step["device"]}): ' + ', '.join(f'{k} {v}' for k, v in step['metrics'].items()))


def main():
    course = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'course'))
    player = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build-web', 'player'))
    reports = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else
                              os.path.join(tempfile.gettempdir(), 'course-lighthouse'))
    os.makedirs(reports, exist_ok=True)
    install()
    steps = []
    with tempfile.TemporaryDirectory() as work:
        sites = [(web_flow, GzipSite(web_site(course, player, work)))]
        if os.path.exists(SCORM_AGAIN):
            sites.append((lms_flow, GzipSite(lms_site(course, player, work))))
        else:
            print(f'{SCORM_AGAIN} is missing (scripts/install-deps web installs it): the LMS flow is left out',
                  file=sys.stderr)
        try:
            for flow, site in sites:
                for desktop in (False, True):
                    steps += [{**step, 'device': DEVICES[desktop]} for step in flow(site, desktop, reports)]
        finally:
            for _, site in sites:
                site.close()
    show(steps)
    print(f'\nthe reports: {reports}/*.html')

if __name__ == '__main__':
    main()
