// The browser player in a real browser: starts `lifegame serve` on a free port and a save of its own,
// and drives Debian's Chromium headless through playwright-core, as one of two runs that can go side by
// side:
//   desktop: plays mobile_watch by mouse to a win and checks the HUD, the analytics panel and the save
//     panel against what the game did (its analytics.jsonl and its save); pauses, steps, inspects and
//     edits an object, records the session; then loads every other scene of the build list from the
//     scene panel, checks that it draws and shows its screen with a label on every button, wins levels
//     4 to 6 by mouse, and keeps a screenshot of each;
//   phone: on a 390 x 844 touch phone checks the layout and the drawer and plays levels 1 to 3 by touch
//     (levels 4 to 6 are shown there with their hints and labels).
//
//   node test/player.test.mjs PROGRAM ARTEFACT_DIR desktop|phone
//
// Exit 0 when all passed, 1 on a failure, 77 (skipped) only when Chromium is missing or cannot start.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';

const SKIP = 77;
const program = process.argv[2] || process.env.LIFEGAME_PROGRAM;
const artefacts = path.resolve(process.argv[3] || 'web-artefacts');
const mode = process.argv[4];
const content = path.resolve(process.env.LIFEGAME_CONTENT || new URL('../../content', import.meta.url).pathname);
if (!program || !['desktop', 'phone'].includes(mode)) {
  console.error('usage: node test/player.test.mjs PROGRAM ARTEFACT_DIR desktop|phone');
  process.exit(2);
}
fs.rmSync(artefacts, { recursive: true, force: true });
fs.mkdirSync(artefacts, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch { /* next */ }
    }
  }
  return null;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let passed = 0;
let failed = 0;
const cleanups = [];

async function step(name, fn) {
  const started = Date.now();
  try {
    await fn();
    passed++;
    console.log(`ok: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAILED: ${name}: ${e.stack || e}`);
  }
}

// Starts a server; resolves with its address once it printed it.
function startServer(args) {
  return new Promise((resolve, reject) => {
    const proc = spawn(program, ['serve', '--port', '0', '--content', content, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error(`the server printed no address in 30 s: ${out} ${err}`)), 30000);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) {
        clearTimeout(timer);
        resolve({ proc, url: m[0], port: Number(m[1]), stderr: () => err });
      }
    });
    proc.stderr.on('data', (d) => { err += d; });
    proc.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the server ended with ${code}: ${err}`));
    });
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    if (server.proc.exitCode !== null) return resolve(server.proc.exitCode);
    server.proc.once('exit', (code) => resolve(code));
    server.proc.kill('SIGTERM');
  });
}

function readPrefs(save) {
  const r = spawnSync(program, ['prefs', '--save', save, 'list'], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  const out = new Map();
  for (const line of r.stdout.split('\n').filter(Boolean)) {
    const [key, type, value] = line.split('\t');
    out.set(key, { type, value });
  }
  return out;
}

// --- the page ---------------------------------------------------------------------------------
const ui = (page, name, { tappable } = {}) =>
  page.locator(`#ui .ui[data-name="${name}"]${tappable ? '[data-tappable="1"]' : ''}`).first();

async function waitState(page, fn, arg, timeout = 20000) {
  await page.waitForFunction(fn, arg, { timeout, polling: 100 });
}

// Resolves once the game has run `frames` more frames (game frames, however long a loaded machine takes).
async function afterFrames(page, frames) {
  const from = await page.evaluate(() => window.lifegame.frame);
  await waitState(page, (until) => window.lifegame.frame >= until, from + frames);
}

// Resolves once the named world object stood still over `frames` game frames; fails when it never does.
async function standsStill(page, name, frames = 30) {
  await page.waitForFunction(([n, frames]) => {
    const s = window.lifegame;
    const item = [...s.items.values()].find((i) => i.k === 'w' && i.n === n);
    if (!item) return false;
    const at = item.p.join(',');
    const seen = (window.stillSince ||= {});
    if (!seen[n] || seen[n].at !== at) seen[n] = { at, frame: s.frame };
    return s.frame - seen[n].frame >= frames;
  }, [name, frames], { timeout: 20000, polling: 'raf' });
}

async function worldItem(page, name) {
  return page.evaluate((n) => [...window.lifegame.items.values()].find((i) => i.k === 'w' && i.n === n) || null, name);
}

const distance = (a, b) => Math.hypot(a.p[0] - b.p[0], a.p[1] - b.p[1], a.p[2] - b.p[2]);

async function stageCentre(page) {
  const box = await page.locator('#stage').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
}

// How many different colours the 3D canvas shows: a scene that draws shows many, a blank one one.
async function canvasColours(page) {
  return page.evaluate(() => {
    const c = document.getElementById('view');
    const probe = document.createElement('canvas');
    probe.width = 90;
    probe.height = 160;
    const g = probe.getContext('2d');
    g.drawImage(c, 0, 0, probe.width, probe.height);
    const d = g.getImageData(0, 0, probe.width, probe.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return seen.size;
  });
}

// The view draws on the browser's next animation frames, which a loaded machine may hold back a while:
// the colours are looked at again until enough show or the time is up.
async function drawnColours(page, enough, timeout = 5000) {
  const until = Date.now() + timeout;
  let n = await canvasColours(page);
  while (n <= enough && Date.now() < until) {
    await sleep(100);
    n = await canvasColours(page);
  }
  return n;
}

// Every button a person sees on the phone shows what it does: a label of its own, a label drawn on
// it, or a glyph. Returns the names of those that show nothing.
async function blankButtons(page) {
  return page.evaluate(() => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const els = [...document.querySelectorAll('#ui .ui')];
    const shows = (el) => {
      const r = el.getBoundingClientRect();
      return r.width > 2 && r.height > 2 && r.right > stage.left && r.left < stage.right && r.bottom > stage.top && r.top < stage.bottom &&
        Number(getComputedStyle(el).opacity) > 0.05;
    };
    const text = (el) => [...el.querySelectorAll(':scope > .label, :scope > .glyph, :scope > input')]
      .map((n) => (n.value !== undefined && n.tagName === 'INPUT' ? n.value || n.placeholder || 'field' : n.textContent)).join('').trim();
    const below = (el, id) => { for (let e = el; e && e.dataset.pa; e = document.querySelector(`#ui .ui[data-id="${e.dataset.pa}"]`)) if (e.dataset.pa === id) return true; return false; };
    return els.filter((b) => b.dataset.tappable === '1' && b.classList.contains('button') && shows(b))
      .filter((b) => !text(b) && !els.some((e) => e !== b && shows(e) && text(e) && below(e, b.dataset.id)))
      .map((b) => b.dataset.path ? `${b.dataset.path}/${b.dataset.name}` : b.dataset.name);
  });
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(artefacts, `${name}.png`) });
}

// The finish menu and what may come after a won level, tapped as a person would until the game
// leaves the level for the age screen.
async function finishLevel(page, scene, { touch = false } = {}) {
  const order = ['ChoiceYesBtn', 'ApplyNameBtn', 'SkipGiftBtn', 'NextLevelBtn'];
  const until = Date.now() + 60000;
  while (Date.now() < until) {
    const now = await page.evaluate(() => window.lifegame.scene);
    if (now !== scene) return now;
    if (await page.locator('#ad-overlay').isVisible()) {
      // The ad may end between the look and the tap (a page that watched it): look again then.
      const close = page.locator('#ad-close');
      await (touch ? close.tap({ timeout: 3000 }) : close.click({ timeout: 3000 })).catch(async (e) => {
        console.log(`note: ${scene}: the ad's close button did not take the tap: ${String(e.message).split('\n')[0]};`,
          JSON.stringify(await page.evaluate(() => ({ ad: window.lifegame.ad, overlay: document.getElementById('ad-overlay').getBoundingClientRect(),
            close: document.getElementById('ad-close').getBoundingClientRect() }))));
      });
      continue;
    }
    const field = page.locator('#ui .ui[data-name="NameField"] input').first();
    // The panel may be rebuilt between the look and the typing: a field gone meanwhile is looked for again.
    const empty = async () => (await field.count()) && (await field.isEnabled({ timeout: 1000 })) &&
      !(await field.inputValue({ timeout: 1000 }));
    if (await empty().catch(() => false)) {
      await field.fill('Ada', { timeout: 3000 }).then(() => field.press('Enter', { timeout: 3000 })).catch(() => {});
    }
    for (const name of order) {
      const b = ui(page, name, { tappable: true });
      if (await b.count() && await b.isVisible()) {
        // The choice's yes and restart buttons slide in across each other: a tap aimed while they
        // move may land on the other one (and restart the level). Tap a button once it has stood
        // still for a few game frames, as a person waits for a menu to settle.
        const box = await b.boundingBox({ timeout: 1000 }).catch(() => null);
        await afterFrames(page, 6);
        const still = await b.boundingBox({ timeout: 1000 }).catch(() => null);
        if (!box || !still || box.x !== still.x || box.y !== still.y) break;
        // A button may go between the look and the tap (the menu moved on): look again then.
        await (touch ? b.tap({ timeout: 3000 }) : b.click({ timeout: 3000 })).catch(() => {});
        break;
      }
    }
    await sleep(300);
  }
  // What the screen held when the menu stopped, so that a stall says where it stood.
  const shown = await page.evaluate(() => [...document.querySelectorAll('#ui .ui[data-name]')]
    .filter((e) => e.offsetParent !== null).map((e) => e.dataset.name + (e.dataset.tappable === '1' ? ' (tappable)' : ''))
    .join(', ')).catch((e) => `unknown (${e.message})`);
  await shot(page, `stalled_${scene}`).catch(() => {});
  throw new Error(`${scene}: the finish menu did not lead on within 60 s; the screen showed: ${shown}`);
}

// --- the run ------------------------------------------------------------------------------------

// A level of the first round played as a new player would after reading its hint line: the finger
// stays on the screen (runners run on their own and the baby crawls while it is held) and every button
// that comes up is tapped (the baby's answers, the crawl's next button), until the level is won; then
// the finish menu leads to the age screen. On a phone the finger is a touch, on a desktop the mouse.
async function playByHolding(page, name, { touch = null, shotName } = {}) {
  const box = await page.locator('#stage').boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height * 0.6;
  const down = () => (touch ? touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] }) : page.mouse.down());
  const up = () => (touch ? touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }) : page.mouse.up());
  if (!touch) await page.mouse.move(x, y);
  await down();
  let held = true;
  let shotTaken = false;
  const started = Date.now();
  try {
    while (!(await ui(page, 'FinishedScreen').isVisible())) {
      assert.ok(Date.now() - started < 90000, `${name}: not won within 90 s`);
      assert.ok(!(await ui(page, 'FailedScreen').isVisible()), `${name}: the level failed`);
      if (!shotTaken && Date.now() - started > 6000) {
        await shot(page, shotName);
        shotTaken = true;
      }
      const buttons = await page.evaluate(() => [...document.querySelectorAll('#ui .ui.button[data-tappable="1"]')]
        .map((e) => e.dataset.name).filter((n) => n !== 'SettingsBtn'));
      if (buttons.length) {
        if (held) await up();
        held = false;
        const b = ui(page, buttons[0], { tappable: true });
        await (touch ? b.tap({ timeout: 2000 }) : b.click({ timeout: 2000 })).catch(() => { /* gone meanwhile */ });
      }
      await sleep(250);
    }
  } finally {
    if (held) await up();
  }
  assert.deepEqual(await blankButtons(page), [], 'every button of the finish menu shows a label');
  assert.equal(await finishLevel(page, name, { touch: !!touch }), 'age_increase');
}

// A question-and-answer level is won by taps alone: answer each question once, as it comes in (the
// interview's right answer is yes). One such level keeps the test short; the bot's scene tests play
// the others to their ends.
const answerLevels = {
  boss_interview: { bubble: 'QuestionBubble', answer: 'AnswerYes' },
};

// The text a drawn element shows: its own label, else the first label below it.
function textOf(page, name) {
  return page.evaluate((n) => {
    const items = [...window.lifegame.items.values()];
    const el = items.find((i) => i.k === 'u' && i.n === n);
    if (!el) return '';
    if (el.txt && el.txt.s) return el.txt.s;
    const below = (i) => { for (let up = i.pa && window.lifegame.items.get(i.pa); up; up = up.pa && window.lifegame.items.get(up.pa)) if (up.id === el.id) return true; return false; };
    const label = items.filter((i) => i.k === 'u' && i.txt && i.txt.s && below(i)).sort((a, b) => a.o - b.o)[0];
    return label ? label.txt.s : '';
  }, name);
}

async function playAnswers(page, name, { bubble, answer }) {
  let answered = '';
  const until = Date.now() + 60000;
  while (!(await ui(page, 'FinishedScreen').isVisible())) {
    assert.ok(Date.now() < until, `${name}: not won within 60 s`);
    const question = await textOf(page, bubble);
    {
      const button = ui(page, answer, { tappable: true });
      if (question && question !== answered && await button.count() && await button.isVisible()) {
        await button.click();
        answered = question;
      }
    }
    await sleep(200);
  }
  assert.equal(await finishLevel(page, name), 'age_increase');
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('SKIPPED: no Chromium on PATH (scripts/setup.sh installs Debian\'s chromium), so the browser player cannot be tested');
  process.exit(SKIP);
}
const { chromium } = await import('playwright-core');
let browser;
try {
  browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
} catch (e) {
  console.log(`SKIPPED: Chromium at ${chromiumPath} cannot start: ${String(e.message || e).split('\n')[0]}`);
  process.exit(SKIP);
}
cleanups.push(() => browser.close());

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lifegame-web-'));
cleanups.push(() => fs.rmSync(work, { recursive: true, force: true }));
const pageErrors = [];

// --- a desktop -------------------------------------------------------------------------------
async function desktopRun() {
  const save = path.join(work, 'save');
  const out = path.join(work, 'run');
  const server = await startServer(['--save', save, '--out', out, '--scene', 'mobile_watch', '--seed', '7']);
  cleanups.push(() => stopServer(server));

  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(String(e)));

  await step('the page loads and shows mobile_watch with its announcer and HUD', async () => {
    await page.goto(server.url);
    await waitState(page, () => window.lifegame.scene === 'mobile_watch' && window.lifegame.controller);
    await ui(page, 'Announcer').waitFor({ state: 'visible' });
    await ui(page, 'TapToStart').waitFor({ state: 'visible' });
    assert.match(await ui(page, 'CoinsText').innerText(), /^\d+$/);
    await ui(page, 'LevelTimer').waitFor({ state: 'attached' });
    assert.ok(await worldItem(page, 'Player'), 'the character is drawn');
    assert.ok(await drawnColours(page, 8) > 8, 'the 3D view draws the scene');
    await shot(page, '26_mobile_watch_start');
  });

  // The announcer takes the first tap once it has come in: tap until it goes.
  async function dismissAnnouncer(page) {
    const c = await stageCentre(page);
    const until = Date.now() + 10000;
    while (await ui(page, 'Announcer').count()) {
      assert.ok(Date.now() < until, 'the announcer did not go on a tap within 10 s');
      await page.mouse.click(c.x, c.y);
      await sleep(250);
    }
  }

  await step('a second tab takes control with a notice to the first; closing it mid-drag lets go', async () => {
    await dismissAnnouncer(page);
    const second = await context.newPage();
    await second.goto(server.url);
    await waitState(second, () => window.lifegame.controller && window.lifegame.connected);
    await waitState(page, () => !window.lifegame.controller);
    assert.ok(await page.locator('#control-notice').isVisible(), 'the first tab shows the notice');
    assert.match(await page.locator('#control-text').innerText(), /Another tab took control/);
    const refused = await page.evaluate(() => window.lifegameSend({ type: 'pointer', action: 'down', x: 540, y: 900 }));
    assert.equal(refused.ok, false, 'a watching tab plays nothing');
    const before = await worldItem(page, 'Player');
    const c = await stageCentre(second);
    await second.mouse.move(c.x, c.y);
    await second.mouse.down();
    // Holding in the second tab walks the character.
    await waitState(page, (p) => {
      const now = [...window.lifegame.items.values()].find((i) => i.k === 'w' && i.n === 'Player');
      return now && Math.hypot(now.p[0] - p[0], now.p[1] - p[1], now.p[2] - p[2]) > 0.5;
    }, before.p);
    await second.close();  // mid-drag
    await waitState(page, () => window.lifegame.controller);
    // The character stops when the tab that held it closes.
    await standsStill(page, 'Player');
  });

  await step('bad commands are refused and change nothing', async () => {
    const post = (body, type = 'application/json') =>
      fetch(`${server.url}api/command`, { method: 'POST', headers: { 'Content-Type': type }, body });
    const tab = await page.evaluate(() => window.lifegame.tab);
    const frameBefore = await page.evaluate(() => window.lifegame.frame);
    const player = await worldItem(page, 'Player');
    assert.equal((await post('{"tab":')).status, 400);
    assert.equal((await post('x'.repeat(64 * 1024))).status, 413);
    assert.equal((await post(JSON.stringify({ tab, type: 'tap', id: '999999.9' }))).status, 404);
    assert.equal((await post(JSON.stringify({ tab, type: 'tap', id: '../../etc' }))).status, 404);
    assert.equal((await post(JSON.stringify({ tab, type: 'pointer', action: 'down', x: 'a', y: 1 }))).status, 400);
    assert.equal((await post(JSON.stringify({ tab, type: 'fill_rate', value: 7 }))).status, 400);
    assert.equal((await post(JSON.stringify({ tab, type: 'launch' }))).status, 400);
    assert.equal((await post(JSON.stringify({ tab: 'tab999', type: 'control' }))).status, 404);
    assert.equal((await post('tab=1', 'text/plain')).status, 415);
    assert.equal((await fetch(`${server.url}../../etc/passwd`)).status, 404);
    assert.equal((await fetch(`${server.url}vendor/three/..%2Fpackage.json`)).status, 404);
    await waitState(page, (f) => window.lifegame.frame > f + 10, frameBefore);
    assert.equal(await page.evaluate(() => window.lifegame.scene), 'mobile_watch');
    assert.ok(distance(player, await worldItem(page, 'Player')) < 0.01, 'the character did not move');
  });

  await step('a second server on the same save is refused', async () => {
    const r = spawnSync(program, ['serve', '--port', '0', '--content', content, '--save', save], { encoding: 'utf8', timeout: 20000 });
    assert.equal(r.status, 1, r.stdout + r.stderr);
    assert.match(r.stderr, /another lifegame is serving the save/);
  });

  await step('the play mode pauses, steps a frame and a fixed step, inspects and edits an object, and records', async () => {
    try {
      await playMode();
    } finally {
      // The game plays on as it did, whatever failed, so that the steps after this one can pass.
      await page.evaluate(async () => {
        for (const c of [{ type: 'play', action: 'resume' }, { type: 'time_scale', value: 1 }, { type: 'colliders', value: false }])
          await window.lifegameSend(c);
      });
    }
  });
  async function playMode() {
    await page.keyboard.press('Space');
    await waitState(page, () => window.lifegame.play.paused);
    const paused = await page.evaluate(() => ({ frame: window.lifegame.frame, views: window.lifegame.views }));
    // The server goes on sending views of the paused game: ten of them show the same frame.
    await waitState(page, (v) => window.lifegame.views >= v + 10, paused.views);
    assert.equal(await page.evaluate(() => window.lifegame.frame), paused.frame, 'a paused game stands still');
    assert.equal(await page.locator('#play-state').innerText(), 'paused');
    await page.keyboard.press('.');
    await waitState(page, (f) => window.lifegame.frame === f + 1, paused.frame);
    const time = await page.evaluate(() => window.lifegame.time);
    await page.locator('#play-fixed').click();
    await waitState(page, (f) => window.lifegame.frame === f + 2, paused.frame);
    assert.ok(Math.abs(await page.evaluate(() => window.lifegame.time) - time - 0.02) < 1e-3, 'a fixed step is 0.02 s of game time');
    assert.equal(Number(await page.locator('#frame').innerText()), paused.frame + 2, 'the bar shows the frame');

    // The scene tree selects the level's timer; its field is set through the reflection and marked.
    await page.locator('#tree-filter').fill('Timer');
    await page.locator('#tree li[data-name="Timer"]').first().click();
    await waitState(page, () => window.lifegame.inspect && window.lifegame.inspect.n === 'Timer');
    const maxTime = page.locator('#inspector .field[data-field="_levelMaxTime"]');
    await maxTime.locator('input').fill('45');
    await maxTime.locator('input').press('Enter');
    const valueOf = () => window.lifegame.inspect.components.flatMap((c) => c.fields).find((f) => f.name === '_levelMaxTime').value;
    await waitState(page, `(${valueOf})() === 45`);
    await waitState(page, () => document.querySelector('#inspector .field[data-field="_levelMaxTime"]').classList.contains('edited'));
    await maxTime.locator('input').fill('-1');
    await maxTime.locator('input').press('Enter');
    await page.locator('#inspect-error').waitFor({ state: 'visible' });
    assert.match(await page.locator('#inspect-error').innerText(), /_levelMaxTime must be at least 0/);
    await page.locator('#tree-filter').fill('');
    await afterFrames(page, 0);
    assert.equal(await page.evaluate(`(${valueOf})()`), 45, 'a refused value changes nothing');

    // While paused a click in the view selects what is under it, and colliders show as wireframes.
    const c = await stageCentre(page);
    const player = await worldItem(page, 'Player');
    await page.locator('#colliders').check();
    await waitState(page, () => window.lifegame.play.colliders);
    await page.mouse.click(c.x, c.y);
    await waitState(page, () => window.lifegame.inspect && window.lifegame.inspect.n !== 'Timer');
    const picked = await page.evaluate(() => window.lifegame.inspect.id);
    assert.ok(await page.evaluate((id) => window.lifegame.tree.some((o) => o.id === id), picked), 'the picked object is in the tree');
    assert.ok(distance(player, await worldItem(page, 'Player')) < 1e-3, 'the click pressed nothing in the game');
    await shot(page, 'play_mode_paused_inspecting');

    // Record: the session so far downloads as a session file.
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#record').click()]);
    const file = path.join(work, 'recorded.jsonl');
    await download.saveAs(file);
    const first = JSON.parse(fs.readFileSync(file, 'utf8').split('\n')[0]);
    assert.equal(first.lifegame_session, 1);

    await page.locator('#colliders').uncheck();
    await page.locator('#time-scale').selectOption('0.25');
    await waitState(page, () => window.lifegame.play.scale === 0.25);
    await page.locator('#time-scale').selectOption('1');
    await page.locator('#play-pause').click();
    await waitState(page, () => !window.lifegame.play.paused && window.lifegame.play.scale === 1 && !window.lifegame.play.colliders);
    await afterFrames(page, 5);
  }

  await step('mobile_watch is played by mouse to a win', async () => {
    const c = await stageCentre(page);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    let last = null;
    let shotTaken = false;
    const until = Date.now() + 60000;
    for (;;) {
      assert.ok(Date.now() < until, 'the character did not reach the line within 60 s');
      const player = await worldItem(page, 'Player');
      const line = await worldItem(page, 'FinishLine');
      assert.ok(player && line, 'the character and the line are drawn');
      if (!shotTaken && player.p[2] > 15) {
        await shot(page, '26_mobile_watch_walking');
        shotTaken = true;
      }
      const stopped = last && distance(last, player) < 1e-3;
      if (distance(player, line) < 1 && stopped) break;
      last = player;
      await sleep(150);
    }
    await page.mouse.up();
    await ui(page, 'FinishedScreen').waitFor({ state: 'visible', timeout: 15000 });
    await shot(page, '26_mobile_watch_won');
    const next = await finishLevel(page, 'mobile_watch');
    assert.equal(next, 'age_increase');
    await ui(page, 'AgeScreen').waitFor({ state: 'visible', timeout: 15000 });
    await shot(page, '01_age_increase_after_win');
  });

  await step('the analytics panel shows what the game sent, in order', async () => {
    const shown = await page.evaluate(() => window.lifegame.analytics.map((c) => `${c.frame} ${c.service}.${c.call}`));
    const file = fs.readFileSync(path.join(out, 'analytics.jsonl'), 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
    assert.ok(shown.length > 0 && shown.length <= file.length, `${shown.length} shown, ${file.length} in the file`);
    const fromFile = file.slice(0, shown.length).map((c) => `${c.frame} ${c.service}.${c.call}`);
    assert.deepEqual(shown, fromFile, 'every call, in order');
    const items = await page.locator('#analytics li').count();
    assert.equal(items, shown.length, 'one line per call');
    // Filtered by a service, with a call's parameters on a click.
    await page.locator('#analytics-filter').selectOption('progression');
    const visible = await page.locator('#analytics li:visible').evaluateAll((lis) => lis.map((li) => li.dataset.service));
    assert.ok(visible.length > 0 && visible.every((s) => s === 'progression'), `only progression calls show: ${visible}`);
    await page.locator('#analytics li:visible').first().click();
    assert.match(await page.locator('#analytics li pre.params').innerText(), /"service": "progression"/);
    await page.locator('#analytics-filter').selectOption('');
    const complete = file.find((c) => c.service === 'progression' && c.call === 'progression' && c.status === 'complete');
    assert.ok(complete, 'the game reported the level complete');
    const lines = await page.locator('#analytics li[data-service="progression"]').allInnerTexts();
    assert.ok(lines.some((l) => /status=complete/.test(l)), `the panel shows it: ${lines.join(' | ')}`);
  });

  await step('the save panel and the HUD agree with the save', async () => {
    let problem = '';
    for (let i = 0; i < 20; i++) {
      const panel = await page.evaluate(() => window.lifegame.prefs.map((p) => [p.key, p.value]));
      const saved = readPrefs(save);
      problem = '';
      if (panel.length !== saved.size) problem = `${panel.length} keys shown, ${saved.size} saved`;
      for (const [key, value] of panel) {
        const s = saved.get(key);
        if (!s) problem = `key ${key} is shown but not saved`;
        else if (s.type !== 'string' && Math.abs(Number(s.value) - Number(value)) > 1e-4) problem = `${key}: shown ${value}, saved ${s.value}`;
        else if (s.type === 'string' && s.value !== value) problem = `${key}: shown ${value}, saved ${s.value}`;
      }
      if (!problem) break;
      await sleep(250);
    }
    assert.equal(problem, '');
    const coins = await page.evaluate(() => (window.lifegame.prefs.find((p) => p.key === 'coins') || {}).value);
    assert.ok(coins > 0, `the won level paid coins (${coins})`);
    const rows = await page.locator('#prefs tbody tr').count();
    assert.ok(rows > 0);
    assert.equal(await page.locator('#prefs tbody tr[data-key="coins"] td').nth(2).innerText(), String(coins));
    await waitState(page, () => true);
    const hud = await ui(page, 'CoinsText').innerText();
    assert.equal(Number(hud), coins, 'the age screen\'s coin counter shows the balance');
  });

  // LIFEGAME_WEB_SCENES=a,b limits the scene tour to those scenes (while working on them).
  const onlyScenes = process.env.LIFEGAME_WEB_SCENES ? process.env.LIFEGAME_WEB_SCENES.split(',') : null;
  for (const { index, name } of await page.evaluate(() => window.lifegame.scenes)) {
    if (name === 'boot' || name === 'mobile_watch') continue;
    if (onlyScenes && !onlyScenes.includes(name)) continue;
    const isLevel = name !== 'age_increase' && name !== '_Family';
    const byMouse = index >= 5 && index <= 7;  // levels 4 to 6; the phone plays 1 to 3
    await step(`scene ${index} ${name}: jumped to from the scene panel, drawn with its screen${answerLevels[name] ? ', won by taps' : ''}${byMouse ? ', won by mouse' : ''}`, async () => {
      await page.locator(`#scenes button[data-scene="${name}"]`).click();
      await page.locator('#jump button[type=submit]').click();
      await waitState(page, (n) => window.lifegame.scene === n, name);
      await waitState(page, () => [...window.lifegame.items.values()].some((i) => i.k === 'w'), undefined, 10000);
      if (isLevel) {
        await ui(page, 'TapToStart').waitFor({ state: 'visible', timeout: 5000 });
        await dismissAnnouncer(page);
        await ui(page, 'HUD').waitFor({ state: 'attached', timeout: 5000 });
        await ui(page, 'CoinsText').waitFor({ state: 'visible', timeout: 5000 });
        await afterFrames(page, 18);
      }
      const texts = (await page.locator('#ui .ui .label').allInnerTexts()).filter((t) => t.trim());
      assert.ok(texts.length > 0, 'the screen shows texts');
      assert.deepEqual(await blankButtons(page), [], 'every button shows a label');
      assert.ok(await drawnColours(page, 6) > 6, 'the 3D view draws the scene');
      await shot(page, `${String(index).padStart(2, '0')}_${name}`);
      if (answerLevels[name]) await playAnswers(page, name, answerLevels[name]);
      if (byMouse) await playByHolding(page, name, { shotName: `${String(index).padStart(2, '0')}_${name}_playing` });
      const faults = await page.evaluate(() => window.lifegame.faults);
      assert.deepEqual(faults, [], 'the game reported no error');
    });
  }

  await step('the analytics panel holds every call of the session, in order', async () => {
    const file = fs.readFileSync(path.join(out, 'analytics.jsonl'), 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
    await waitState(page, (n) => window.lifegame.analytics.length >= n, file.length);
    const shown = await page.evaluate((n) => window.lifegame.analytics.slice(0, n).map((c) => `${c.frame} ${c.service}.${c.call}`), file.length);
    assert.deepEqual(shown, file.map((c) => `${c.frame} ${c.service}.${c.call}`));
  });

  await step('the server stops cleanly and keeps the save', async () => {
    const code = await stopServer(server);
    assert.equal(code, 0);
    assert.ok(readPrefs(save).has('coins'));
  });
}

// --- a phone ------------------------------------------------------------------------------------
async function phoneRun() {
  const phoneServer = await startServer(['--save', path.join(work, 'phone-save'), '--seed', '7']);
  cleanups.push(() => stopServer(phoneServer));
  // The same game on a 390 x 844 touch screen: the stage keeps the game's aspect and fills the phone's
  // width, the panels are a drawer, and the first six levels are reached, started and shown by touch.
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const phonePage = await phone.newPage();
  phonePage.on('pageerror', (e) => pageErrors.push(`phone: ${e}`));

  await step('on a phone the stage fills the screen at the game\'s aspect and the panels are a drawer', async () => {
    await phonePage.goto(phoneServer.url);
    await waitState(phonePage, () => window.lifegame.controller && window.lifegame.connected);
    const box = await phonePage.locator('#stage').boundingBox();
    assert.ok(box.width >= 380 && box.width <= 390, `the stage is as wide as the phone (${box.width})`);
    assert.ok(Math.abs(box.height / box.width - 1920 / 1080) < 0.02, `the stage keeps 1080 x 1920 (${box.width} x ${box.height})`);
    assert.ok(!(await phonePage.locator('#scenes').isVisible()) || (await phonePage.locator('#left').boundingBox()).x < -100,
      'the scene panel is folded away');
    await openDrawer(phonePage);
    await shot(phonePage, 'phone_drawer');
    await phonePage.locator('#drawer-shade').tap({ position: { x: 370, y: 400 } });
  });

  // Opens the drawer and waits until it has slid in.
  async function openDrawer(page) {
    if (!(await page.evaluate(() => document.body.classList.contains('drawer-open')))) await page.locator('#drawer-toggle').tap();
    await waitState(page, () => document.getElementById('left').getBoundingClientRect().x >= -1, undefined, 5000);
  }

  const scenes = await phonePage.evaluate(() => window.lifegame.scenes);
  const firstSix = scenes.filter((s) => s.index >= 2 && s.index <= 7);
  const touch = await phone.newCDPSession(phonePage);
  for (const { index, name } of firstSix) {
    const played = index <= 4;  // levels 1 to 3; the desktop plays 4 to 6
    await step(`phone: level ${index - 1} ${name}, chosen in the drawer and started by touch, shows its hint and labelled buttons${played ? ', won by touch' : ''}`, async () => {
      await openDrawer(phonePage);
      await phonePage.locator(`#scenes button[data-scene="${name}"]`).tap();
      await phonePage.locator('#jump button[type=submit]').tap();
      await waitState(phonePage, (n) => window.lifegame.scene === n, name);
      assert.ok(!(await phonePage.evaluate(() => document.body.classList.contains('drawer-open'))), 'the drawer folds after a jump');
      await ui(phonePage, 'TapToStart').waitFor({ state: 'visible', timeout: 5000 });
      // The jump plays the scene as its slot's level of the save's round.
      await waitState(phonePage, (slot) => {
        const m = document.getElementById('level-badge').textContent.match(/^Level (\d+)$/);
        return m && (Number(m[1]) - 1) % 24 === slot;
      }, index - 2, 5000);
      assert.ok((await phonePage.locator('#hint-line').innerText()).length > 10, 'the hint line says how to play');
      const box = await phonePage.locator('#stage').boundingBox();
      const until = Date.now() + 10000;
      while (await ui(phonePage, 'Announcer').count()) {
        assert.ok(Date.now() < until, 'the announcer did not go on a touch within 10 s');
        await phonePage.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
        await sleep(250);
      }
      await afterFrames(phonePage, 72);
      assert.deepEqual(await blankButtons(phonePage), [], 'every button shows a label');
      await shot(phonePage, `phone_${String(index).padStart(2, '0')}_${name}`);
      if (played) {
        await playByHolding(phonePage, name, { touch, shotName: `phone_${String(index).padStart(2, '0')}_${name}_playing` });
        await shot(phonePage, `phone_${String(index).padStart(2, '0')}_${name}_after`);
      }
      assert.deepEqual(await phonePage.evaluate(() => window.lifegame.faults), [], 'the game reported no error');
    });
  }
}

try {
  await (mode === 'desktop' ? desktopRun() : phoneRun());
} catch (e) {
  failed++;
  console.log(`FAILED: the ${mode} run stopped: ${e.stack || e}`);
}

await step('the page raised no script error', async () => {
  assert.deepEqual(pageErrors, []);
});

for (const c of cleanups.reverse()) {
  try { await c(); } catch { /* already gone */ }
}
console.log(`screenshots: ${artefacts}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);