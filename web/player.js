// The browser player: draws the game that `lifegame serve` runs and sends a person's mouse to it.
//
// The server streams, per frame, what changed: world shapes (engine coordinates: left-handed, y up),
// UI elements (screen rectangles in pixels of the 1080 x 1920 portrait screen, origin bottom left),
// the camera, new analytics calls, the save when it changed, the ad on screen and the host's state.
// The page keeps the latest state in `window.lifegame`, which the browser test reads too.
import * as THREE from 'three';

const $ = (id) => document.getElementById(id);
const stage = $('stage');
const uiLayer = $('ui');

const state = {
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
  connected: false,
};
window.lifegame = state;

// ---------------------------------------------------------------------------------------------
// The 3D view. The engine's world is mirrored in z against three.js's: the shapes live in a group
// scaled (1, 1, -1), so their poses are used as sent; the camera's pose is converted.
const renderer = new THREE.WebGLRenderer({ canvas: $('view'), antialias: true, preserveDrawingBuffer: true });
renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
const scene3d = new THREE.Scene();
scene3d.background = new THREE.Color(0x9fc8ec);
scene3d.add(new THREE.HemisphereLight(0xffffff, 0x6b6355, 1.6));
const sun = new THREE.DirectionalLight(0xffffff, 1.6);
sun.position.set(-4, 10, 6);
scene3d.add(sun);
const world = new THREE.Group();
world.scale.set(1, 1, -1);
scene3d.add(world);
let camera = new THREE.PerspectiveCamera(60, 1080 / 1920, 0.3, 1000);

// Unit primitives, scaled to each shape's size. A capsule stands on its origin, as a character's
// model does; the others are centred on it.
const geometries = {
  Box: new THREE.BoxGeometry(1, 1, 1),
  Sphere: new THREE.SphereGeometry(0.5, 24, 16),
  Cylinder: new THREE.CylinderGeometry(0.5, 0.5, 1, 24),
  Capsule: new THREE.CapsuleGeometry(0.5, 1, 6, 16).scale(1, 0.5, 1).translate(0, 0.5, 0),
  Plane: new THREE.BoxGeometry(1, 0.001, 1),
};
const meshes = new Map(); // id -> mesh

function srgb(c) {
  return new THREE.Color().setRGB(c[0], c[1], c[2], THREE.SRGBColorSpace);
}

function updateMesh(item) {
  let mesh = meshes.get(item.id);
  const geometry = geometries[item.s] || geometries.Box;
  if (!mesh || mesh.geometry !== geometry) {
    if (mesh) removeMesh(item.id);
    mesh = new THREE.Mesh(geometry, new THREE.MeshLambertMaterial());
    mesh.userData.id = item.id;
    world.add(mesh);
    meshes.set(item.id, mesh);
  }
  mesh.userData.name = item.n;
  const m = mesh.material;
  m.color.copy(srgb(item.c));
  m.transparent = item.c[3] < 0.999;
  m.opacity = item.c[3];
  mesh.visible = item.c[3] > 0.01;
  mesh.position.set(item.p[0], item.p[1], item.p[2]);
  mesh.quaternion.set(item.q[0], item.q[1], item.q[2], item.q[3]);
  const sz = item.sz, sc = item.sc;
  const flat = item.s === 'Plane' ? 1 : sz[1];
  mesh.scale.set(sz[0] * sc[0] || 1e-4, flat * sc[1] || 1e-4, sz[2] * sc[2] || 1e-4);
}

function removeMesh(id) {
  const mesh = meshes.get(id);
  if (!mesh) return;
  world.remove(mesh);
  mesh.material.dispose();
  meshes.delete(id);
}

function updateCamera(c) {
  if (!c) return;
  state.screen = { w: c.w || 1080, h: c.h || 1920 };
  const aspect = state.screen.w / state.screen.h;
  if (c.ortho && !(camera instanceof THREE.OrthographicCamera)) camera = new THREE.OrthographicCamera();
  if (!c.ortho && !(camera instanceof THREE.PerspectiveCamera)) camera = new THREE.PerspectiveCamera();
  if (c.ortho) {
    camera.top = c.size; camera.bottom = -c.size;
    camera.left = -c.size * aspect; camera.right = c.size * aspect;
  } else {
    camera.fov = c.fov;
    camera.aspect = aspect;
  }
  camera.near = c.near; camera.far = c.far;
  // Mirror in z: position (x, y, -z), rotation (-x, -y, z, w); the engine's camera looks along +z,
  // three.js's along -z, which the mirror maps onto each other.
  camera.position.set(c.p[0], c.p[1], -c.p[2]);
  camera.quaternion.set(-c.q[0], -c.q[1], c.q[2], c.q[3]);
  camera.updateProjectionMatrix();
}

function resize() {
  const r = stage.getBoundingClientRect();
  renderer.setSize(r.width, r.height, false);
  stage.style.setProperty('--u', `${r.height / state.screen.h}px`);
}
new ResizeObserver(resize).observe(stage);

let dirty = true;
function draw() {
  requestAnimationFrame(draw);
  if (!dirty) return;
  dirty = false;
  renderer.render(scene3d, camera);
}
requestAnimationFrame(draw);

// ---------------------------------------------------------------------------------------------
// The UI: one absolutely placed element per UI item, stacked in hierarchy order.
const uiEls = new Map(); // id -> element

function css(c, alpha = 1) {
  const to = (v) => Math.round(Math.max(0, Math.min(1, v)) * 255);
  return `rgba(${to(c[0])}, ${to(c[1])}, ${to(c[2])}, ${(c[3] * alpha).toFixed(3)})`;
}

function pathOf(item) {
  const names = [];
  for (let up = item.pa && state.items.get(item.pa); up; up = up.pa && state.items.get(up.pa)) names.unshift(up.n);
  return names.join('/');
}

function updateUi(item) {
  let el = uiEls.get(item.id);
  if (!el) {
    el = document.createElement('div');
    el.className = 'ui';
    el.dataset.id = item.id;
    uiLayer.appendChild(el);
    uiEls.set(item.id, el);
  }
  const { w, h } = state.screen;
  const [x0, y0, x1, y1] = item.r;
  el.dataset.name = item.n;
  el.dataset.path = pathOf(item);
  el.style.left = `${(x0 / w) * 100}%`;
  el.style.bottom = `${(y0 / h) * 100}%`;
  el.style.width = `${((x1 - x0) / w) * 100}%`;
  el.style.height = `${((y1 - y0) / h) * 100}%`;
  el.style.zIndex = String(item.o);
  el.style.opacity = String(item.a);
  const img = item.img;
  const filled = img && img.f !== undefined;
  el.style.background = img && !filled ? css(img.c) : 'transparent';
  let fill = el.querySelector(':scope > .fill');
  if (filled) {
    if (!fill) {
      fill = document.createElement('div');
      fill.className = 'fill';
      el.prepend(fill);
    }
    fill.style.width = `${img.f * 100}%`;
    fill.style.background = css(img.c);
    el.style.background = css(img.c, 0.25);
  } else if (fill) {
    fill.remove();
  }
  const isButton = item.btn !== undefined && item.in === undefined;
  el.classList.toggle('button', isButton);
  el.classList.toggle('off', isButton && !item.btn);
  el.classList.toggle('toggle-on', item.tg === 1);
  el.dataset.tappable = item.btn ? '1' : '0';
  if (item.tg !== undefined) el.dataset.on = String(item.tg);
  let label = el.querySelector(':scope > .label');
  if (item.txt) {
    if (!label) {
      label = document.createElement('span');
      label.className = 'label';
      el.appendChild(label);
    }
    if (label.textContent !== item.txt.s) label.textContent = item.txt.s;
    label.style.color = css(item.txt.c);
    label.style.fontSize = `calc(var(--u) * ${item.txt.z})`;
  } else if (label) {
    label.remove();
  }
  let input = el.querySelector(':scope > input');
  if (item.in !== undefined) {
    if (!input) {
      input = document.createElement('input');
      input.type = 'text';
      input.maxLength = 64;
      input.addEventListener('keydown', (ev) => {
        if (ev.key === 'Enter') send({ type: 'type', id: item.id, text: input.value });
      });
      input.addEventListener('change', () => send({ type: 'type', id: item.id, text: input.value }));
      el.appendChild(input);
    }
    if (document.activeElement !== input) input.value = item.in;
    input.disabled = !item.btn;
  } else if (input) {
    input.remove();
  }
}

function removeUi(id) {
  const el = uiEls.get(id);
  if (el) el.remove();
  uiEls.delete(id);
}

// A click on a UI button is a tap on it, not a press of the screen behind it.
uiLayer.addEventListener('pointerdown', (ev) => {
  if (ev.target.closest('.ui.button')) ev.stopPropagation();
});
uiLayer.addEventListener('click', (ev) => {
  const el = ev.target.closest('.ui.button');
  if (el && el.dataset.tappable === '1') send({ type: 'tap', id: el.dataset.id });
});

// ---------------------------------------------------------------------------------------------
// The pointer: press, drag and release anywhere on the phone's screen.
function screenPoint(ev) {
  const r = stage.getBoundingClientRect();
  return {
    x: ((ev.clientX - r.left) / r.width) * state.screen.w,
    y: (1 - (ev.clientY - r.top) / r.height) * state.screen.h,
  };
}
let pressed = false;
let pendingMove = null;
stage.addEventListener('pointerdown', (ev) => {
  if (ev.button !== 0 || ev.target.closest('#ad-overlay, #control-notice, input')) return;
  pressed = true;
  stage.setPointerCapture(ev.pointerId);
  send({ type: 'pointer', action: 'down', ...screenPoint(ev) });
});
stage.addEventListener('pointermove', (ev) => {
  hover(ev);
  if (!pressed) return;
  // One move per animation frame is enough: the game reads the pointer once a frame.
  const first = pendingMove === null;
  pendingMove = screenPoint(ev);
  if (first) requestAnimationFrame(() => {
    const p = pendingMove;
    pendingMove = null;
    if (pressed && p) send({ type: 'pointer', action: 'move', ...p });
  });
});
const release = (ev) => {
  if (!pressed) return;
  pressed = false;
  pendingMove = null;
  send({ type: 'pointer', action: 'up', ...screenPoint(ev) });
};
stage.addEventListener('pointerup', release);
stage.addEventListener('pointercancel', release);

// What a shape is: its object's name under the mouse.
const raycaster = new THREE.Raycaster();
const hoverLabel = $('hover-label');
function hover(ev) {
  if (pressed) {
    hoverLabel.hidden = true;
    return;
  }
  const r = stage.getBoundingClientRect();
  const ndc = new THREE.Vector2(((ev.clientX - r.left) / r.width) * 2 - 1, -((ev.clientY - r.top) / r.height) * 2 + 1);
  raycaster.setFromCamera(ndc, camera);
  const hit = raycaster.intersectObjects(world.children, false).find((h) => h.object.visible);
  if (!hit || ev.target.closest('.ui.button')) {
    hoverLabel.hidden = true;
    return;
  }
  hoverLabel.hidden = false;
  hoverLabel.textContent = hit.object.userData.name;
  hoverLabel.style.left = `${ev.clientX - r.left}px`;
  hoverLabel.style.top = `${ev.clientY - r.top}px`;
}
stage.addEventListener('pointerleave', () => { hoverLabel.hidden = true; });

// ---------------------------------------------------------------------------------------------
// Commands go out one after the other, in the order the person made them.
let outbox = Promise.resolve();
function send(command) {
  if (!state.tab) return Promise.resolve({ ok: false, message: 'not connected' });
  const body = JSON.stringify({ tab: state.tab, ...command });
  const result = outbox.then(() =>
    fetch('/api/command', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body })
      .then((r) => r.json())
      .catch((e) => ({ ok: false, message: String(e) })));
  outbox = result;
  return result;
}
window.lifegameSend = send;

// ---------------------------------------------------------------------------------------------
// Side panels.
const analyticsList = $('analytics');
function fieldsText(call) {
  const skip = new Set(['frame', 'time', 'service', 'call']);
  return Object.entries(call).filter(([k]) => !skip.has(k))
    .map(([k, v]) => `${k}=${typeof v === 'object' ? JSON.stringify(v) : v}`).join(' ');
}
function addAnalytics(calls) {
  if (!calls || !calls.length) return;
  const atBottom = analyticsList.parentElement.scrollTop + analyticsList.parentElement.clientHeight >= analyticsList.parentElement.scrollHeight - 4;
  for (const c of calls) {
    state.analytics.push(c);
    const li = document.createElement('li');
    li.dataset.service = c.service;
    li.dataset.call = c.call;
    li.innerHTML = `<span class="t"></span> <span class="svc"></span> <span class="f"></span>`;
    li.querySelector('.t').textContent = `${Number(c.time).toFixed(2)}s`;
    li.querySelector('.svc').textContent = `${c.service}.${c.call}`;
    li.querySelector('.f').textContent = fieldsText(c);
    analyticsList.appendChild(li);
  }
  while (state.analytics.length > 400) {
    state.analytics.shift();
    analyticsList.firstChild.remove();
  }
  $('analytics-count').textContent = String(state.analytics.length);
  if (atBottom) analyticsList.parentElement.scrollTop = analyticsList.parentElement.scrollHeight;
}

function showPrefs(prefs) {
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

function showScenes() {
  $('scenes').replaceChildren(...state.scenes.map((s) => {
    const li = document.createElement('li');
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.scene = s.name;
    b.innerHTML = '<span class="index"></span><span class="name"></span>';
    b.querySelector('.index').textContent = String(s.index);
    b.querySelector('.name').textContent = s.name;
    b.addEventListener('click', () => send({ type: 'scene', name: s.name }));
    li.appendChild(b);
    return li;
  }));
  markScene();
}
function markScene() {
  for (const b of document.querySelectorAll('#scenes button')) b.classList.toggle('current', b.dataset.scene === state.scene);
}

function showAd(ad) {
  state.ad = ad;
  $('ad-overlay').hidden = !ad;
  $('ad-buttons').hidden = !ad;
  const text = ad ? `${ad.format === 'rewarded' ? 'A rewarded video' : 'An interstitial'} ad is playing` +
    (ad.placement ? ` (placement “${ad.placement}”)` : '') : 'none playing';
  $('ad-state').textContent = text;
  $('ad-title').textContent = text;
}

function showHost(host) {
  state.host = host;
  $('online-state').textContent = host.online ? 'online' : 'offline';
  $('online-toggle').textContent = host.online ? 'Go offline' : 'Go online';
  if (document.activeElement !== $('fill-rate')) $('fill-rate').value = String(host.fillRate);
  $('fill-rate-value').textContent = Number(host.fillRate).toFixed(2);
  if (host.broken) setStatus('the game stopped on an error', 'down');
}

function showFaults(faults) {
  if (!faults || !faults.length) return;
  $('faults-section').hidden = false;
  for (const f of faults) {
    state.faults.push(f);
    const li = document.createElement('li');
    li.textContent = f;
    $('faults').appendChild(li);
  }
}

function setStatus(text, cls) {
  const s = $('status');
  s.textContent = text;
  s.className = `status ${cls}`;
}

function showControl(msg) {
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
// The session so far (every input, see `lifegame replay`), saved as a file; the server keeps one
// only when it was started with --record DIR.
$('download-session').addEventListener('click', async () => {
  const r = await fetch('/api/session');
  if (!r.ok) {
    $('download-state').textContent = await r.text();
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(await r.blob());
  link.download = `lifegame-session-frame-${state.frame}.jsonl`;
  link.click();
  URL.revokeObjectURL(link.href);
  $('download-state').textContent = '';
});

// ---------------------------------------------------------------------------------------------
// The stream.
function applyItem(item) {
  state.items.set(item.id, item);
  if (item.k === 'w') updateMesh(item); else updateUi(item);
}
function dropItem(id) {
  state.items.delete(id);
  removeMesh(id);
  removeUi(id);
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
  if (m.ad !== undefined) showAd(m.ad);
  if (m.host) showHost(m.host);
  showFaults(m.faults);
  dirty = true;
}

function connect() {
  const events = new EventSource('/api/events');
  events.addEventListener('control', (e) => showControl(JSON.parse(e.data)));
  events.addEventListener('full', (e) => {
    const m = JSON.parse(e.data);
    for (const id of [...state.items.keys()]) dropItem(id);
    state.analytics = [];
    analyticsList.replaceChildren();
    state.scenes = m.scenes;
    showScenes();
    applyCommon(m);
    // Parents first, so that each element's path is known.
    for (const item of m.items) state.items.set(item.id, item);
    for (const item of m.items) applyItem(item);
    addAnalytics(m.analytics);
    state.connected = true;
    setStatus('live', 'live');
    resize();
  });
  events.addEventListener('frame', (e) => {
    const m = JSON.parse(e.data);
    for (const id of m.gone) dropItem(id);
    for (const item of m.set) state.items.set(item.id, item);
    for (const item of m.set) applyItem(item);
    applyCommon(m);
    addAnalytics(m.analytics);
  });
  events.onerror = () => {
    state.connected = false;
    setStatus('connection lost: retrying…', 'down');
  };
}
connect();
