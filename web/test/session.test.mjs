// A session recorded in a real browser plays again headless, to the byte: starts `lifegame serve
// --record`, drives Debian's Chromium headless through playwright-core (an offline spell from the
// device panel, mobile_watch walked by mouse to a win, every ad closed early, the finish menu tapped),
// downloads the session with the page's button, stops the server, then replays both the recorded and
// the downloaded session with `lifegame replay` and compares analytics.jsonl and the save with what
// the server wrote.
//
//   node test/session.test.mjs PROGRAM [--win | --ads] [--keep FILE]
//     without either: a short walk by mouse, no win (the suite's quick run)
//     --win: walk to the finish line and tap through the finish menu to the age screen
//     --ads: as --win, and take the coin multiplier's rewarded ad and close it early
//     --keep: copy the session there (the kept sessions of tests/replays/ are made so)
//
// Exit 0 when all passed, 1 on a failure, 77 (skipped) only when Chromium is missing or cannot start.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';

const SKIP = 77;
const program = process.argv[2];
const args = process.argv.slice(3);
const withAd = args.includes('--ads');
const toWin = withAd || args.includes('--win');
const keepAt = args.includes('--keep') ? path.resolve(args[args.indexOf('--keep') + 1]) : null;
const content = path.resolve(process.env.LIFEGAME_CONTENT || new URL('../../content', import.meta.url).pathname);
if (!program) {
  console.error('usage: node test/session.test.mjs PROGRAM [--keep FILE]');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const chromiumPath = process.env.CHROMIUM ||
  ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromiumPath) {
  console.log('SKIPPED: no Chromium (scripts/setup.sh installs Debian\'s chromium)');
  process.exit(SKIP);
}
const { chromium } = await import('playwright-core');
let browser;
try {
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
    args: ['--disable-gpu', '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
} catch (e) {
  console.log(`SKIPPED: Chromium at ${chromiumPath} cannot start: ${String(e.message || e).split('\n')[0]}`);
  process.exit(SKIP);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lifegame-session-'));
const save = path.join(work, 'save');
const out = path.join(work, 'run');
const record = path.join(work, 'record');
const seed = 7;

const server = await new Promise((resolve, reject) => {
  const proc = spawn(program, ['serve', '--port', '0', '--content', content, '--save', save, '--out', out,
    '--record', record, '--scene', 'mobile_watch', '--seed', String(seed)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let text = '';
  proc.stdout.on('data', (d) => {
    text += d;
    const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (m) resolve({ proc, url: m[0] });
  });
  proc.stderr.on('data', (d) => { text += d; });
  proc.on('exit', (code) => reject(new Error(`the server ended with ${code}: ${text}`)));
});
const stopped = new Promise((resolve) => server.proc.once('exit', resolve));

let failure = null;
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, acceptDownloads: true });
  const page = await context.newPage();
  const ui = (name) => page.locator(`#ui .ui[data-name="${name}"][data-tappable="1"]`).first();
  const state = (fn, arg) => page.waitForFunction(fn, arg, { timeout: 30000, polling: 100 });
  await page.goto(server.url);
  await state(() => window.lifegame.scene === 'mobile_watch' && window.lifegame.controller);

  // An offline spell from the device panel.
  await page.locator('#online-toggle').click();
  await state(() => !window.lifegame.host.online);
  await sleep(500);
  await page.locator('#online-toggle').click();
  await state(() => window.lifegame.host.online);

  // The announcer goes on a tap; then the character walks while the mouse is held.
  const box = await page.locator('#stage').boundingBox();
  const c = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
  for (let i = 0; i < 40 && await page.locator('#ui .ui[data-name="Announcer"]').count(); i++) {
    await page.mouse.click(c.x, c.y);
    await sleep(250);
  }
  await page.mouse.move(c.x, c.y);
  await page.mouse.down();
  await page.mouse.move(c.x + 20, c.y - 10, { steps: 5 });
  if (!toWin) await sleep(1500);
  if (toWin) await page.locator('#ui .ui[data-name="FinishedScreen"]').first().waitFor({ state: 'visible', timeout: 90000 });
  await page.mouse.up();

  // The finish menu, every ad closed early, until the age screen.
  const until = Date.now() + 60000;
  let adTaken = !withAd;
  while (toWin && (await page.evaluate(() => window.lifegame.scene) === 'mobile_watch' || await page.locator('#ad-overlay').isVisible())) {
    assert.ok(Date.now() < until, 'the finish menu did not lead on within 60 s');
    if (await page.locator('#ad-overlay').isVisible()) {
      await page.locator('#ad-close').click();
      adTaken = true;
    } else if (!adTaken) {
      if (await ui('MultiplyCoinsBtn').count() && await ui('MultiplyCoinsBtn').isVisible()) await ui('MultiplyCoinsBtn').click();
    } else {
      const field = page.locator('#ui .ui[data-name="NameField"] input').first();
      // The panel may be rebuilt between the look and the typing: a field gone meanwhile is looked for again.
      const empty = async () => (await field.count()) && (await field.isEnabled({ timeout: 1000 })) &&
        !(await field.inputValue({ timeout: 1000 }));
      if (await empty().catch(() => false)) {
        await field.fill('Ada', { timeout: 3000 }).then(() => field.press('Enter', { timeout: 3000 })).catch(() => {});
      }
      for (const name of ['ChoiceYesBtn', 'ApplyNameBtn', 'SkipGiftBtn', 'NextLevelBtn']) {
        if (await ui(name).count() && await ui(name).isVisible()) {
          await ui(name).click();
          break;
        }
      }
    }
    await sleep(300);
  }
  if (toWin) await state(() => window.lifegame.scene === 'age_increase');
  await sleep(500);

  // "Download this session".
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#record').click()]);
  const downloaded = path.join(work, 'downloaded.jsonl');
  await download.saveAs(downloaded);
  const lines = fs.readFileSync(downloaded, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  assert.ok(lines[0].lifegame_session && lines.at(-1).end, 'the download is a whole session with its end line');
  assert.ok(lines.some((l) => l.in === 'pointer' && l.held), 'the mouse presses are in it');
  assert.ok(lines.some((l) => l.in === 'online' && l.value === false), 'the offline spell is in it');
  if (withAd) assert.ok(lines.some((l) => l.in === 'ad_finish' && l.watched === false && l.ok), 'the ad closed early is in it');
  await context.close();
  server.proc.kill('SIGTERM');
  assert.equal(await stopped, 0, 'the server stops cleanly');

  const session = path.join(record, `session-${seed}.jsonl`);
  const replay = (file, dir) => spawnSync(program, ['replay', file, '--out', dir, '--content', content], { encoding: 'utf8' });
  const whole = replay(session, path.join(work, 'replay'));
  assert.equal(whole.status, 0, whole.stdout + whole.stderr);
  const same = (a, b) => assert.ok(fs.readFileSync(a).equals(fs.readFileSync(b)), `${a} and ${b} differ`);
  same(path.join(out, 'analytics.jsonl'), path.join(work, 'replay', 'analytics.jsonl'));
  for (const f of fs.readdirSync(save).filter((n) => n !== 'lifegame.lock')) same(path.join(save, f), path.join(work, 'replay', 'save', f));
  const part = replay(downloaded, path.join(work, 'replay-download'));
  assert.equal(part.status, 0, part.stdout + part.stderr);
  if (keepAt) fs.copyFileSync(session, keepAt);
  console.log(`ok: the browser session (${lines.length} lines downloaded) replays to the byte`);
} catch (e) {
  failure = e;
  console.log(`FAILED: ${e.stack || e}`);
} finally {
  await browser.close();
  if (server.proc.exitCode === null) server.proc.kill('SIGTERM');
  if (!failure) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`files kept in ${work}`);
}
process.exit(failure ? 1 : 0);
