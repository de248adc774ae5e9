// The stream: the server's events (README.md, "The stream") applied to the page.
import { $, state, stream } from './state.js';
import { updateMesh, removeMesh, updateWorldText, removeWorldText, updateCamera, resize, redraw, showColliders } from './view.js';
import { showPlay, showTree, showInspect } from './playmode.js';
import { updateUi, removeUi, playEffect, playSound, showToast, showLevelAndHint } from './ui.js';
import { addAnalytics, clearAnalytics, showPrefs, showScenes, markScene, showAd, showHost, showFaults, setStatus, showControl } from './panels.js';

function applyItem(item, before) {
  state.items.set(item.id, item);
  if (item.k === 'w') updateMesh(item);
  else if (item.k === 't') updateWorldText(item);
  else if (item.k === 'url') {
    if (!stream.applyingFull && item.pc > (before ? before.pc : 0)) showToast(`⭐ Thank you! On a phone the store opens here (${item.url}).`);
  } else if (item.k === 'fx' || item.k === 'snd') {
    // A new play: the count went up (a new item that has played counts too, but not in a full view).
    if (!stream.applyingFull && item.pc > (before ? before.pc : 0)) (item.k === 'fx' ? playEffect : playSound)(item);
  } else updateUi(item);
}
function dropItem(id) {
  state.items.delete(id);
  removeMesh(id);
  removeUi(id);
  removeWorldText(id);
}
function applyCommon(m) {
  state.frame = m.frame;
  state.time = m.time;
  if (m.scene !== state.scene) {
    state.scene = m.scene;
    markScene();
  }
  updateCamera(m.camera);
  $('scene-name').textContent = m.scene || '-';
  $('frame').textContent = String(m.frame);
  $('game-time').textContent = Number(m.time).toFixed(1);
  if (m.prefs) showPrefs(m.prefs);
  showLevelAndHint();
  if (m.ad !== undefined) showAd(m.ad);
  if (m.host) showHost(m.host);
  showFaults(m.faults);
  if (m.levels) state.levels = m.levels;
  if (m.play) showPlay(m.play);
  if (m.tree) showTree(m.tree);
  if (m.inspect !== undefined) showInspect(m.inspect);
  if (m.colliders) showColliders(m.colliders);
  redraw();
}

export function connect() {
  const events = new EventSource('/api/events');
  events.addEventListener('control', (e) => showControl(JSON.parse(e.data)));
  events.addEventListener('full', (e) => {
    const m = JSON.parse(e.data);
    for (const id of [...state.items.keys()]) dropItem(id);
    clearAnalytics();
    state.scenes = m.scenes;
    if (m.looks) state.looks = { sprites: {}, objects: {}, sounds: {}, ...m.looks };
    if (m.hints) state.hints = m.hints;
    showScenes();
    stream.applyingFull = true;
    applyCommon(m);
    // Parents first, so that each element's path is known.
    for (const item of m.items) state.items.set(item.id, item);
    for (const item of m.items) applyItem(item);
    addAnalytics(m.analytics);
    stream.applyingFull = false;
    state.connected = true;
    setStatus('live', 'live');
    resize();
  });
  events.addEventListener('frame', (e) => {
    const m = JSON.parse(e.data);
    state.views++;
    for (const id of m.gone) dropItem(id);
    const before = new Map(m.set.map((item) => [item.id, state.items.get(item.id)]));
    for (const item of m.set) state.items.set(item.id, item);
    for (const item of m.set) applyItem(item, before.get(item.id));
    applyCommon(m);
    addAnalytics(m.analytics);
  });
  events.onerror = () => {
    state.connected = false;
    setStatus('connection lost: retrying…', 'down');
  };
}
