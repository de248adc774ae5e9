// The side panels: scenes, the device and ad network, analytics, the save, the game's errors, control
// of the game, and on a phone the drawer that holds them.
import { $, state, stream, send, showRefusal } from './state.js';
import { showToast } from './ui.js';

const analyticsList = $('analytics');
const analyticsFilter = $('analytics-filter');
function fieldsText(call) {
  const skip = new Set(['frame', 'time', 'service', 'call']);
  return Object.entries(call).filter(([k]) => !skip.has(k))
    .map(([k, v]) => `${k}=${typeof v === 'object' ? JSON.stringify(v) : v}`).join(' ');
}
export function clearAnalytics() {
  state.analytics = [];
  analyticsList.replaceChildren();
  analyticsFilter.replaceChildren(analyticsFilter.options[0]);
}
function countAnalytics() {
  const service = analyticsFilter.value;
  const shown = service ? state.analytics.filter((c) => c.service === service).length : state.analytics.length;
  $('analytics-count').textContent = service ? `${shown} of ${state.analytics.length}` : String(shown);
}
// Every call of the session, each line a call; a click opens its parameters.
export function addAnalytics(calls) {
  if (!calls || !calls.length) return;
  const box = analyticsList.parentElement;
  const atBottom = box.scrollTop + box.clientHeight >= box.scrollHeight - 4;
  const services = new Set([...analyticsFilter.options].map((o) => o.value));
  for (const c of calls) {
    // "Rate us": the store's rating sheet opens over the game on a phone; here a note says so.
    const launched = c.call === 'launch_review_flow', refused = c.call === 'request_review_flow' && c.result !== 'no_error';
    if (!stream.applyingFull && c.service === 'review' && (launched || refused))
      showToast(launched && c.result === 'no_error' ? '⭐ Thank you! The store’s rating sheet opens here on a phone.'
        : '⭐ Thank you! The store’s rating sheet could not open now.');
    state.analytics.push(c);
    const li = document.createElement('li');
    li.dataset.service = c.service;
    li.dataset.call = c.call;
    li.innerHTML = '<span class="t"></span> <span class="svc"></span> <span class="f"></span>';
    li.querySelector('.t').textContent = `${Number(c.time).toFixed(2)}s`;
    li.querySelector('.svc').textContent = `${c.service}.${c.call}`;
    li.querySelector('.f').textContent = fieldsText(c);
    li.hidden = !!analyticsFilter.value && analyticsFilter.value !== c.service;
    analyticsList.appendChild(li);
    if (!services.has(c.service)) {
      services.add(c.service);
      const o = document.createElement('option');
      o.value = o.textContent = c.service;
      analyticsFilter.appendChild(o);
    }
  }
  countAnalytics();
  if (atBottom) box.scrollTop = box.scrollHeight;
}
analyticsFilter.addEventListener('change', () => {
  for (const li of analyticsList.children) li.hidden = !!analyticsFilter.value && analyticsFilter.value !== li.dataset.service;
  countAnalytics();
});
analyticsList.addEventListener('click', (ev) => {
  const li = ev.target.closest('li');
  if (!li || ev.target.closest('pre')) return;
  const open = li.querySelector('pre');
  if (open) return open.remove();
  const pre = document.createElement('pre');
  pre.className = 'params';
  pre.textContent = JSON.stringify(state.analytics[[...analyticsList.children].indexOf(li)], null, 2);
  li.appendChild(pre);
});

export function showPrefs(prefs) {
  const before = new Map(state.prefs.map((p) => [p.key, JSON.stringify(p.value)]));
  state.prefs = prefs;
  const body = $('prefs').tBodies[0];
  body.replaceChildren(...prefs.map((p) => {
    const tr = document.createElement('tr');
    tr.dataset.key = p.key;
    for (const v of [p.key, p.type, p.value === null ? 'NaN' : String(p.value)]) {
      const td = document.createElement('td');
      td.textContent = v;
      tr.appendChild(td);
    }
    if (before.size && before.get(p.key) !== JSON.stringify(p.value)) tr.className = 'changed';
    return tr;
  }));
  $('prefs-count').textContent = String(prefs.length);
}

export function showScenes() {
  $('scenes').replaceChildren(...state.scenes.map((s) => {
    const li = document.createElement('li');
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.scene = s.name;
    b.innerHTML = '<span class="index"></span><span class="name"></span>';
    b.querySelector('.index').textContent = String(s.index);
    b.querySelector('.name').textContent = s.name;
    b.addEventListener('click', () => askLevel(s, li));
    li.appendChild(b);
    return li;
  }));
  markScene();
}

// A jump asks for the player level to play the scene as (as the HUD counts: level 1 is the first),
// by default the level whose slot is that scene; its HUD, announcer and start settings are that level's.
const jump = $('jump');
let jumpTo = null;
function askLevel(scene, li) {
  jumpTo = scene;
  li.appendChild(jump);
  jump.hidden = false;
  $('jump-scene').textContent = scene.name;
  const level = (state.levels[scene.index] ?? 0) + 1;
  $('jump-level').value = String(level);
  $('jump-hint').textContent = `Level ${level} is this scene's level in the save's round.`;
  $('jump-level').focus({ preventScroll: true });
  $('jump-level').select();
}
jump.addEventListener('submit', (ev) => {
  ev.preventDefault();
  jump.hidden = true;
  setDrawer(false);
  if (jumpTo) send({ type: 'scene', name: jumpTo.name, level: Math.round(Number($('jump-level').value)) - 1 });
});
$('jump-cancel').addEventListener('click', () => { jump.hidden = true; });

export function markScene() {
  for (const b of document.querySelectorAll('#scenes button')) b.classList.toggle('current', b.dataset.scene === state.scene);
}

export function showAd(ad) {
  state.ad = ad;
  $('ad-overlay').hidden = !ad;
  $('ad-buttons').hidden = !ad;
  const text = ad ? `${ad.format === 'rewarded' ? 'A rewarded video' : 'An interstitial'} ad is playing` +
    (ad.placement ? ` (placement “${ad.placement}”)` : '') : 'none playing';
  $('ad-state').textContent = text;
  $('ad-title').textContent = text;
}

export function showHost(host) {
  state.host = host;
  $('online-state').textContent = host.online ? 'online' : 'offline';
  $('online-toggle').textContent = host.online ? 'Go offline' : 'Go online';
  if (document.activeElement !== $('fill-rate')) $('fill-rate').value = String(host.fillRate);
  $('fill-rate-value').textContent = Number(host.fillRate).toFixed(2);
  if (host.broken) setStatus('the game stopped on an error', 'down');
}

export function showFaults(faults) {
  if (!faults || !faults.length) return;
  $('faults-section').hidden = false;
  for (const f of faults) {
    state.faults.push(f);
    const li = document.createElement('li');
    li.textContent = f;
    $('faults').appendChild(li);
  }
}

export function setStatus(text, cls) {
  const s = $('status');
  s.textContent = text;
  s.className = `status ${cls}`;
}

export function showControl(msg) {
  state.tab = msg.tab;
  state.controller = msg.controller;
  $('control-notice').hidden = msg.controller;
  $('control-text').textContent = msg.notice || '';
  $('control-state').textContent = msg.controller ? 'you are playing' : 'watching';
}

$('ad-watch').addEventListener('click', () => send({ type: 'ad', action: 'watch' }));
$('ad-close').addEventListener('click', () => send({ type: 'ad', action: 'close' }));
$('ad-watch-side').addEventListener('click', () => send({ type: 'ad', action: 'watch' }));
$('ad-close-side').addEventListener('click', () => send({ type: 'ad', action: 'close' }));
$('online-toggle').addEventListener('click', () => send({ type: 'online', value: !state.host.online }));
$('fill-rate').addEventListener('input', () => { $('fill-rate-value').textContent = Number($('fill-rate').value).toFixed(2); });
$('fill-rate').addEventListener('change', () => send({ type: 'fill_rate', value: Number($('fill-rate').value) }));
$('take-control').addEventListener('click', () => send({ type: 'control' }));
// On a phone the panels are a drawer over the stage.
function setDrawer(open) {
  document.body.classList.toggle('drawer-open', open);
  $('drawer-toggle').setAttribute('aria-expanded', String(open));
}
$('drawer-toggle').addEventListener('click', () => setDrawer(!document.body.classList.contains('drawer-open')));
$('drawer-shade').addEventListener('click', () => setDrawer(false));

// The session so far (every input, see `lifegame replay`), saved as a file to play again headless.
$('record').addEventListener('click', async () => {
  const r = await fetch('/api/session');
  if (!r.ok) return showRefusal(await r.text());
  const link = document.createElement('a');
  link.href = URL.createObjectURL(await r.blob());
  link.download = `lifegame-session-frame-${state.frame}.jsonl`;
  link.click();
  URL.revokeObjectURL(link.href);
  showToast(state.edited.size
    ? `⏺ The session so far is downloaded. Its replay plays without the ${state.edited.size} field edit(s) made in the inspector.`
    : '⏺ The session so far is downloaded: lifegame replay plays it again.');
});
