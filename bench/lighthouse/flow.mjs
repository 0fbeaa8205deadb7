// A Lighthouse user flow through the course player, in the Chromium CHROME_PATH names
// (never a browser of Lighthouse's own), driven by puppeteer-core:
//
//   node flow.mjs PLAN.json REPORT_PREFIX
//
// PLAN.json: { "title", "url", "desktop", "steps": [...] }: Lighthouse's desktop settings
// when "desktop" is true, else its default (a phone); each step one of
//   { "navigate": NAME }            a navigation report of `url`, once the player waits for a key
//   { "keys": NAME, "events": [...] } a timespan report while the keys are pressed, each a
//                                   [keyDown, keyUp] pair of Input.dispatchKeyEvent's
//                                   parameters, each pressed once the player is idle
//   { "press": [...] }              keys pressed as for "keys", no report
//   { "click": SELECTOR }           a click on one of the page's controls, no report
//   { "snapshot": NAME }            a snapshot report of the page as it is
// Writes REPORT_PREFIX.json (the flow's result) and REPORT_PREFIX.html, and prints one
// JSON line a report: its name, mode, the categories' scores (none for a category
// none of whose audits count in that mode, as performance in a snapshot), the audits
// that did not pass and the findings that have no score.
import { readFileSync, writeFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { startFlow } from 'lighthouse';
import desktop from 'lighthouse/core/config/desktop-config.js';

const CATEGORIES = ['accessibility', 'best-practices', 'performance'];

const [planFile, prefix] = process.argv.slice(2);
const plan = JSON.parse(readFileSync(planFile, 'utf8'));
if (!process.env.CHROME_PATH) throw new Error('CHROME_PATH names no browser');

const browser = await puppeteer.launch({
  executablePath: process.env.CHROME_PATH,
  headless: true,
  // As the browser tests run it: nothing leaves the machine but what 127.0.0.1 serves.
  args: ['--disable-gpu', '--no-first-run', '--disable-component-update', '--disable-sync',
         '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--proxy-server=127.0.0.1:9',
         ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const page = await browser.newPage();
  const flow = await startFlow(page, {
    name: plan.title,
    config: { extends: 'lighthouse:default',
              settings: { ...(plan.desktop ? desktop.settings : {}), onlyCategories: CATEGORIES } },
  });
  const idle = () => page.evaluate('coursePlayer.idle()');
  const session = await page.createCDPSession();
  const press = async (events) => {
    for (const [down, up] of events) {
      await idle();
      await session.send('Input.dispatchKeyEvent', down);
      await session.send('Input.dispatchKeyEvent', up);
    }
    await idle();
  };
  for (const step of plan.steps) {
    if (step.navigate) {
      await flow.navigate(plan.url, { name: step.navigate });
      await page.evaluate('coursePlayer.ready');
    } else if (step.keys) {
      await flow.startTimespan({ name: step.keys });
      await press(step.events);
      await flow.endTimespan();
    } else if (step.press) {
      await press(step.press);
    } else if (step.click) {
      await page.click(step.click);
      await idle();
    } else if (step.snapshot) {
      await flow.snapshot({ name: step.snapshot });
    }
  }
  const result = await flow.createFlowResult();
  writeFileSync(`${prefix}.json`, JSON.stringify(result));
  writeFileSync(`${prefix}.html`, await flow.generateReport());
  for (const { name, lhr } of result.steps) {
    const scores = {};
    const failed = [];
    const found = [];  // the unscored findings (best practices' trust and safety), by severity
    for (const [id, category] of Object.entries(lhr.categories)) {
      const counted = category.auditRefs.some((ref) => ref.weight > 0);
      scores[id] = category.score === null || !counted ? null : Math.round(category.score * 100);
      if (id === 'performance') continue;  // its audits are opportunities, not faults
      for (const ref of category.auditRefs) {
        const audit = lhr.audits[ref.id];
        if (audit.score !== null && audit.score < 1 && ['binary', 'numeric'].includes(audit.scoreDisplayMode)) {
          failed.push({ category: id, id: ref.id, title: audit.title, details: itemsOf(audit) });
        }
        for (const item of audit.scoreDisplayMode === 'informative' ? audit.details?.items || [] : []) {
          if (item.severity) found.push(`${ref.id}: ${item.severity}: ${item.description}`);
        }
      }
    }
    console.log(JSON.stringify({ name, mode: lhr.gatherMode, lighthouse: lhr.lighthouseVersion,
                                 userAgent: lhr.environment.hostUserAgent, scores, failed, found,
                                 metrics: metricsOf(lhr) }));
  }
} finally {
  await browser.close();
}

// What the report's table of an audit names, in a line each (the first few).
function itemsOf(audit) {
  const items = audit.details?.items || [];
  return items.slice(0, 5).map((item) => item.node?.snippet || item.url || item.source?.url || item.description
                                      || JSON.stringify(item).slice(0, 200));
}

// The performance metrics a report measured, in milliseconds (and the layout shift).
function metricsOf(lhr) {
  const ids = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
               'interaction-to-next-paint'];
  return Object.fromEntries(ids.filter((id) => lhr.audits[id]?.numericValue !== undefined)
    .map((id) => [id, Math.round(lhr.audits[id].numericValue * 1000) / 1000]));
}
