// The page's state, kept in `window.lifegame` (the browser test reads it too), and what every part of
// the page shares: the stage, colours, and the commands to the server.

export const $ = (id) => document.getElementById(id);
export const stage = $('stage');

export const state = {
  tab: null,
  controller: false,
  scene: '',
  frame: 0,
  time: 0,
  screen: { w: 1080, h: 1920 },
  items: new Map(), // id -> item
  analytics: [],
  prefs: [],
  ad: null,
  host: { online: true, fillRate: 1, broken: false },
  scenes: [],
  faults: [],
  looks: { sprites: {}, objects: {}, sounds: {} }, // content/web/looks.json
  hints: {}, // content/web/hints.json
  cues: [], // the latest cues shown (sounds, effects, rewards), newest last, for a person and the test
  connected: false,
  levels: [], // by build index, the level a jump plays the scene as by default (0 is level 1)
  play: { paused: false, scale: 1, colliders: false, selected: null },
  tree: [],
  inspect: null,
  edited: new Set(), // "id/component/field" of the fields this page changed
  views: 0, // frame messages received
  refusals: [], // the messages of the commands the server refused, oldest first
};
window.lifegame = state;

// Whether the page is applying a full view: what it shows then was not just played (no burst, no cue).
export const stream = { applyingFull: false };

export function css(c, alpha = 1) {
  const to = (v) => Math.round(Math.max(0, Math.min(1, v)) * 255);
  return `rgba(${to(c[0])}, ${to(c[1])}, ${to(c[2])}, ${(c[3] * alpha).toFixed(3)})`;
}

// ---------------------------------------------------------------------------------------------
// Commands go out one after the other, in the order the person made them.
// A command the server refused is said in the page, over the stage, for a few seconds.
let outbox = Promise.resolve();
export function send(command) {
  if (!state.tab) return Promise.resolve({ ok: false, message: 'not connected' });
  const body = JSON.stringify({ tab: state.tab, ...command });
  const result = outbox.then(() =>
    fetch('/api/command', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body })
      .then((r) => r.json())
      .catch((e) => ({ ok: false, message: String(e) })))
    .then((r) => {
      if (!r.ok && state.controller) showRefusal(r.message);
      return r;
    });
  outbox = result;
  return result;
}

let refusalTimer = null;
export function showRefusal(message) {
  const el = $('command-error');
  el.textContent = `Refused: ${message}`;
  el.hidden = false;
  state.refusals.push(message);
  clearTimeout(refusalTimer);
  refusalTimer = setTimeout(() => { el.hidden = true; }, 5000);
}
window.lifegameSend = send;

