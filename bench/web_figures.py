#!/usr/bin/python3
"""Figures of the browser player: the sizes of what `course web` writes, the time
from opening the page to the first screen, and the tab's script time while a page
waits for a key (the sign-on's field, where the program reads a key and the cursor
blinks; the first text page, whose page-advance wait polls the keyboard).

  bench/web_figures.py [COURSE_BINARY [PLAYER_DIR [SECONDS]]]
  (defaults: build/course, build-web/player, 10)"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'hosts', 'browser', 'tests'))
from chromium import Browser, Site, press  # noqa: E402


def script_share(browser, seconds):
    def sample():
        metrics = {m['name']: m['value'] for m in browser.call('Performance.getMetrics')['metrics']}
        return metrics['ScriptDuration'], metrics['Timestamp']
    script0, wall0 = sample()
    time.sleep(seconds)
    script1, wall1 = sample()
    return (script1 - script0) / (wall1 - wall0)


def main():
    course = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'course'))
    player = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build-web', 'player'))
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    with tempfile.TemporaryDirectory() as work:
        site_dir = os.path.join(work, 'site')
        subprocess.run([course, 'web', os.path.join(ROOT, 'courses', 'demo'), site_dir, '--player', player],
                       check=True, stdout=subprocess.DEVNULL)
        print('| file | bytes | gzip -9 |\n|---|---|---|')
        total = total_gz = 0
        for name in sorted(os.listdir(site_dir)):
            with open(os.path.join(site_dir, name), 'rb') as f:
                data = f.read()
            packed = len(gzip.compress(data, 9))
            total, total_gz = total + len(data), total_gz + packed
            print(f'| {name} | {len(data)} | {packed} |')
        print(f'| all | {total} | {total_gz} |\n')

        site = Site(site_dir)
        try:
            starts = []
            for _ in range(5):
                browser = Browser()
                try:
                    browser.open(site.url)
                    starts.append(browser.evaluate('coursePlayer.ready.then(() => performance.now())'))
                finally:
                    browser.close()
            print(f'start-up to the first screen (5 fresh profiles): median {statistics.median(starts):.0f} ms, '
                  f'{min(starts):.0f}-{max(starts):.0f} ms')

            browser = Browser()
            try:
                browser.open(site.url)
                browser.call('Performance.enable', timeDomain='timeTicks')
                print(f'script time, {seconds:.0f} s at the sign-on field: {script_share(browser, seconds) * 100:.2f} %')
                for key in 'Pat':
                    press(browser, key)
                for key in ['Enter'] + list('Morgan') + ['Enter', 'f'] + list('Acme') + ['Enter', 'p'] + list('Boots') + ['Enter']:
                    browser.evaluate('coursePlayer.idle()')
                    press(browser, key)
                browser.evaluate('coursePlayer.idle()')
                time.sleep(2)
                print(f'script time, {seconds:.0f} s at the first text page (keyboard polled): '
                      f'{script_share(browser, seconds) * 100:.2f} %')
            finally:
                browser.close()
        finally:
            site.close()


if __name__ == '__main__':
    main()
