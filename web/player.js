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
  looks: { sprites: {}, objects: {}, sounds: {} }, // content/web/looks.json
  hints: {}, // content/web/hints.json
  cues: [], // the latest cues shown (sounds, effects, rewards), newest last, for a person and the test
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
const meshes = new Map(); // id -> the object drawn for a shape (a mesh, a character's group or a glyph)

function srgb(c) {
  return new THREE.Color().setRGB(c[0], c[1], c[2], THREE.SRGBColorSpace);
}

// What a world thing is, by its own name or the name it is known by ("Model" of a "Heart").
function objectGlyph(item) {
  const objects = state.looks.objects || {};
  return objects[item.n] || (item.t && objects[item.t]) || null;
}

// Glyph textures, one per glyph, drawn with the colour emoji font.
const glyphTextures = new Map();
function glyphTexture(glyph) {
  let t = glyphTextures.get(glyph);
  if (t) return t;
  const c = document.createElement('canvas');
  c.width = c.height = 128;
  const g = c.getContext('2d');
  g.font = '100px "Noto Color Emoji", sans-serif';
  g.textAlign = 'center';
  g.textBaseline = 'middle';
  g.fillText(glyph, 64, 70);
  t = new THREE.CanvasTexture(c);
  t.colorSpace = THREE.SRGBColorSpace;
  glyphTextures.set(glyph, t);
  return t;
}

const skin = new THREE.MeshLambertMaterial({ color: new THREE.Color(0xf1c27d) });
const hair = new THREE.MeshLambertMaterial({ color: new THREE.Color(0x4e342e) });
const eyeMaterial = new THREE.MeshBasicMaterial({ color: 0x1d2330 });
const unitSphere = new THREE.SphereGeometry(1, 20, 14);
const hairCap = new THREE.SphereGeometry(1, 20, 10, 0, Math.PI * 2, 0, Math.PI * 0.55);

// A character (a capsule): body in the shape's colour, head, hair and eyes, built to its size. It faces
// along the engine's +z, as the game's characters do.
function buildCharacter(w, h, material) {
  const group = new THREE.Group();
  const r = Math.max(0.05, w / 2);
  const headR = Math.min(r * 0.9, h * 0.17);
  const bodyH = Math.max(h - headR * 2.1, r * 2);
  const body = new THREE.Mesh(new THREE.CapsuleGeometry(r, Math.max(0.01, bodyH - 2 * r), 6, 14), material);
  body.position.y = bodyH / 2;
  const head = new THREE.Mesh(unitSphere, skin);
  head.scale.setScalar(headR);
  head.position.y = bodyH + headR * 0.95;
  const cap = new THREE.Mesh(hairCap, hair);
  cap.scale.setScalar(headR * 1.06);
  cap.position.copy(head.position);
  cap.rotation.x = -0.25;
  group.add(body, head, cap);
  for (const side of [-1, 1]) {
    const eye = new THREE.Mesh(unitSphere, eyeMaterial);
    eye.scale.setScalar(headR * 0.14);
    eye.position.set(side * headR * 0.38, head.position.y + headR * 0.1, headR * 0.9);
    group.add(eye);
  }
  return group;
}

function disposeNode(node) {
  node.traverse((n) => {
    if (n.isMesh && n.geometry !== unitSphere && n.geometry !== hairCap && !Object.values(geometries).includes(n.geometry)) n.geometry.dispose();
  });
  if (node.userData.material) node.userData.material.dispose();
}

function updateMesh(item) {
  let node = meshes.get(item.id);
  const glyph = objectGlyph(item);
  const sz = item.sz, sc = item.sc;
  const w = Math.abs(sz[0] * sc[0]), h = Math.abs(sz[1] * sc[1]), d = Math.abs(sz[2] * sc[2]);
  // A bare capsule is a whole character; a wardrobe character's "Body" has its head and hair beside it.
  const character = item.s === 'Capsule' && item.n !== 'Body';
  const kind = glyph ? `glyph:${glyph}` : character ? `character:${w.toFixed(3)}:${h.toFixed(3)}` : item.s;
  if (!node || node.userData.kind !== kind) {
    if (node) removeMesh(item.id);
    if (glyph) {
      node = new THREE.Sprite(new THREE.SpriteMaterial({ map: glyphTexture(glyph), transparent: true }));
      node.userData.material = node.material;
    } else {
      const material = new THREE.MeshLambertMaterial();
      node = character ? buildCharacter(w, h, material) : new THREE.Mesh(geometries[item.s] || geometries.Box, material);
      node.userData.material = material;
    }
    node.userData.kind = kind;
    node.userData.id = item.id;
    node.traverse((n) => { n.userData.id = item.id; });
    world.add(node);
    meshes.set(item.id, node);
  }
  node.userData.name = item.t || item.n;
  const m = node.userData.material;
  if (!glyph) m.color.copy(srgb(item.c));
  m.transparent = glyph || item.c[3] < 0.999;
  m.opacity = item.c[3];
  node.visible = item.c[3] > 0.01;
  node.position.set(item.p[0], item.p[1], item.p[2]);
  if (glyph) {
    // A glyph stands for the whole thing: as big as its largest side, centred where the shape is.
    const s = Math.max(w, h, d, 0.2) * 1.15;
    node.scale.set(s, s, 1);
    if (item.s === 'Capsule') node.position.y += h / 2;
  } else if (character) {
    node.quaternion.set(item.q[0], item.q[1], item.q[2], item.q[3]);
    node.scale.set(1, 1, 1);
  } else {
    node.quaternion.set(item.q[0], item.q[1], item.q[2], item.q[3]);
    const flat = item.s === 'Plane' ? 1 : sz[1];
    node.scale.set(sz[0] * sc[0] || 1e-4, flat * sc[1] || 1e-4, sz[2] * sc[2] || 1e-4);
  }
}

function removeMesh(id) {
  const node = meshes.get(id);
  if (!node) return;
  world.remove(node);
  disposeNode(node);
  meshes.delete(id);
}

// ---------------------------------------------------------------------------------------------
// Texts placed in the world (a gate's "+5"): labels that face the camera, projected every draw.
const labelLayer = $('labels');
const worldLabels = new Map(); // id -> element
// A world text of font size 60 is about 1.2 units high, as the game's gate numbers are.
const kWorldUnitsPerFontPoint = 0.02;

function updateWorldText(item) {
  let el = worldLabels.get(item.id);
  if (!el) {
    el = document.createElement('div');
    el.className = 'wlabel';
    el.dataset.id = item.id;
    labelLayer.appendChild(el);
    worldLabels.set(item.id, el);
  }
  el.dataset.name = item.n;
  if (el.textContent !== item.txt.s) el.textContent = item.txt.s;
  el.style.color = css(item.txt.c);
}
function removeWorldText(id) {
  const el = worldLabels.get(id);
  if (el) el.remove();
  worldLabels.delete(id);
}

const projected = new THREE.Vector3();
// Where an engine world point shows on the stage, in CSS pixels, and how many pixels one world unit
// there is; null when it is behind the camera.
function toStage(p) {
  projected.set(p[0], p[1], -p[2]);
  const dist = projected.distanceTo(camera.position);
  projected.project(camera);
  if (projected.z > 1 || projected.z < -1) return null;
  const r = stage.getBoundingClientRect();
  const perUnit = camera.isPerspectiveCamera
    ? r.height / (2 * Math.max(dist, 1e-3) * Math.tan((camera.fov * Math.PI) / 360))
    : r.height / (camera.top - camera.bottom);
  return { x: ((projected.x + 1) / 2) * r.width, y: ((1 - projected.y) / 2) * r.height, perUnit };
}

function placeWorldLabels() {
  for (const [id, el] of worldLabels) {
    const item = state.items.get(id);
    const at = item && toStage(item.p);
    el.hidden = !at;
    if (!at) continue;
    el.style.left = `${at.x}px`;
    el.style.top = `${at.y}px`;
    el.style.fontSize = `${Math.max(6, Math.min(200, item.txt.z * kWorldUnitsPerFontPoint * at.perUnit))}px`;
  }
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

// The stage is the largest box of the game's aspect that fits its place (a phone's whole screen).
const stageWrap = $('stage-wrap');
function resize() {
  const cs = getComputedStyle(stageWrap);
  const availW = stageWrap.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
  const availH = stageWrap.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
  const aspect = state.screen.w / state.screen.h;
  const w = Math.max(1, Math.floor(Math.min(availW, availH * aspect)));
  const h = Math.max(1, Math.floor(w / aspect));
  stage.style.width = `${w}px`;
  stage.style.height = `${h}px`;
  renderer.setSize(w, h, false);
  stage.style.setProperty('--u', `${h / state.screen.h}px`);
  dirty = true;
}
new ResizeObserver(resize).observe(stageWrap);

let dirty = true;
function draw() {
  requestAnimationFrame(draw);
  if (!dirty) return;
  dirty = false;
  renderer.render(scene3d, camera);
  placeWorldLabels();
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
  if (item.pa) el.dataset.pa = item.pa; else delete el.dataset.pa;
  el.style.left = `${(x0 / w) * 100}%`;
  el.style.bottom = `${(y0 / h) * 100}%`;
  el.style.width = `${((x1 - x0) / w) * 100}%`;
  el.style.height = `${((y1 - y0) / h) * 100}%`;
  el.style.zIndex = String(item.o);
  el.style.opacity = String(item.a);
  const img = item.img;
  const filled = img && img.f !== undefined;
  // A sprite is drawn as content's look for its name: a glyph, a shape in its colour, or both.
  // A look "on squares" only is for a sprite that is also a bar elsewhere (the HUD slider's ends).
  const anyLook = (img && img.sp && state.looks.sprites && state.looks.sprites[img.sp]) || null;
  const square = Math.abs(Math.log(Math.max(1e-3, x1 - x0) / Math.max(1e-3, y1 - y0))) < 0.4;
  const look = anyLook && (!anyLook.squaresOnly || square) ? anyLook : null;
  const glyphOnly = look && look.glyph && !look.shape;
  let colour = img ? img.c : null;
  if (colour && look && look.shape === 'panel') colour = [colour[0], colour[1], colour[2], Math.max(colour[3], 0.97)];
  el.style.background = img && !filled && !glyphOnly ? css(colour) : 'transparent';
  // A glyph that fills (a rating star) shows more of its colour as it fills, not a bar.
  const glyphFill = filled && glyphOnly;
  for (const shape of ['round', 'panel', 'card']) el.classList.toggle(shape, !!look && look.shape === shape);
  let glyph = el.querySelector(':scope > .glyph');
  if (look && look.glyph) {
    if (!glyph) {
      glyph = document.createElement('span');
      glyph.className = 'glyph';
      el.prepend(glyph);
    }
    if (glyph.textContent !== look.glyph) glyph.textContent = look.glyph;
    const side = Math.min(x1 - x0, y1 - y0);
    glyph.style.fontSize = `calc(var(--u) * ${(side * (look.shape ? 0.55 : 0.85)).toFixed(1)})`;
    // A faded or darkened picture (a stage passed, an item locked) is a faint grey glyph.
    const dimmed = img.c[3] < 0.99 || img.c[0] + img.c[1] + img.c[2] < 0.6;
    glyph.style.opacity = glyphFill ? String(img.f) : look.faint ? '0.45' : dimmed ? String(Math.max(0.35, Math.min(1, img.c[3]))) : '1';
    glyph.style.filter = dimmed || look.faint ? 'grayscale(1)' : '';
  } else if (glyph) {
    glyph.remove();
  }
  el.dataset.sprite = img && img.sp ? img.sp : '';
  let fill = el.querySelector(':scope > .fill');
  if (filled && !glyphFill) {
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
    if (label.textContent !== item.txt.s) {
      if (item.n === 'CoinsText' && !applyingFull) rewardFloat(label.textContent, item.txt.s, el);
      label.textContent = item.txt.s;
    }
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

// A reward: the coin counter going up shows "+N" rising from it.
function rewardFloat(before, after, el) {
  const gain = Number(after) - Number(before);
  if (!Number.isFinite(gain) || gain <= 0) return;
  const r = el.getBoundingClientRect(), s = stage.getBoundingClientRect();
  floatText(`+${gain} 🪙`, r.left - s.left + r.width / 2, r.top - s.top + r.height / 2, '#F9A825');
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
// Effects and cues: an effect's play is a short burst where it plays, a sound is a cue a person sees.
const fxLayer = $('fx');
let applyingFull = false;

function remember(cue) {
  state.cues.push({ ...cue, frame: state.frame });
  if (state.cues.length > 50) state.cues.shift();
}

function floatText(text, x, y, colour) {
  const el = document.createElement('div');
  el.className = 'float';
  el.textContent = text;
  el.style.left = `${x}px`;
  el.style.top = `${y}px`;
  el.style.color = colour;
  el.style.fontSize = `${Math.max(14, stage.clientHeight / 24)}px`;
  fxLayer.appendChild(el);
  setTimeout(() => el.remove(), 1300);
  remember({ kind: 'float', text });
}

const kConfetti = ['#e53935', '#fdd835', '#43a047', '#1e88e5', '#8e24aa', '#fb8c00'];
function burst(x, y, confetti) {
  const size = stage.clientHeight;
  for (let i = 0; i < (confetti ? 36 : 14); i++) {
    const el = document.createElement('div');
    el.className = 'burst';
    const angle = Math.random() * Math.PI * 2, reach = size * (confetti ? 0.25 + Math.random() * 0.3 : 0.05 + Math.random() * 0.07);
    el.style.setProperty('--dx', `${Math.cos(angle) * reach}px`);
    el.style.setProperty('--dy', `${Math.sin(angle) * reach + (confetti ? size * 0.15 : 0)}px`);
    el.style.left = `${x}px`;
    el.style.top = `${y}px`;
    if (confetti) {
      el.style.width = `${size / 90}px`;
      el.style.height = `${size / 60}px`;
      el.style.background = kConfetti[i % kConfetti.length];
    } else {
      el.textContent = '✨';
      el.style.fontSize = `${size / 40}px`;
    }
    el.style.animationDelay = `${Math.random() * 0.1}s`;
    fxLayer.appendChild(el);
    setTimeout(() => el.remove(), 1100);
  }
}

function playEffect(item) {
  const r = stage.getBoundingClientRect();
  let x = r.width / 2, y = r.height / 3;
  const confetti = /confetti/i.test(item.n);
  if (item.r) {
    const { w, h } = state.screen;
    x = (((item.r[0] + item.r[2]) / 2) / w) * r.width;
    y = (1 - ((item.r[1] + item.r[3]) / 2) / h) * r.height;
  } else if (item.p && !confetti) {
    const at = toStage(item.p);
    if (at) ({ x, y } = at);
  }
  burst(x, y, confetti);
  remember({ kind: 'effect', name: item.n });
}

let cueTimer = null;
function playSound(item) {
  const look = state.looks.sounds && state.looks.sounds[item.clip];
  if (!look) return; // music and sounds without a look
  fxLayer.querySelectorAll('.cue').forEach((el) => el.remove());
  const el = document.createElement('div');
  el.className = 'cue';
  el.textContent = `${look.glyph} ${look.word}`;
  el.style.color = look.colour;
  el.style.fontSize = `${Math.max(14, stage.clientHeight / 22)}px`;
  fxLayer.appendChild(el);
  clearTimeout(cueTimer);
  cueTimer = setTimeout(() => el.remove(), 1100);
  remember({ kind: 'sound', clip: item.clip, text: el.textContent });
}

function showToast(text) {
  const t = $('toast');
  t.textContent = text;
  t.hidden = false;
  clearTimeout(showToast.timer);
  showToast.timer = setTimeout(() => { t.hidden = true; }, 2500);
  remember({ kind: 'toast', text });
}

// The level number and the scene's hint line.
const kNotLevels = new Set(['boot', 'age_increase', '_Family', '']);
function showLevelAndHint() {
  const isLevel = !kNotLevels.has(state.scene);
  const level = state.prefs.find((p) => p.key === 'Levelnew_');
  const badge = $('level-badge');
  badge.hidden = !isLevel;
  badge.textContent = `Level ${(level ? Number(level.value) : 0) + 1}`;
  const hint = state.hints[state.scene];
  const line = $('hint-line');
  line.hidden = !isLevel || !hint;
  line.textContent = hint || '';
}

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
const isShown = (o) => { for (let n = o; n && n !== world; n = n.parent) if (!n.visible) return false; return true; };
function hover(ev) {
  if (pressed) {
    hoverLabel.hidden = true;
    return;
  }
  const r = stage.getBoundingClientRect();
  const ndc = new THREE.Vector2(((ev.clientX - r.left) / r.width) * 2 - 1, -((ev.clientY - r.top) / r.height) * 2 + 1);
  raycaster.setFromCamera(ndc, camera);
  const hit = raycaster.intersectObjects(world.children, true).find((h) => h.object.visible && isShown(h.object));
  if (!hit || ev.target.closest('.ui.button')) {
    hoverLabel.hidden = true;
    return;
  }
  hoverLabel.hidden = false;
  let node = hit.object;
  while (node.parent && node.parent !== world) node = node.parent;
  hoverLabel.textContent = node.userData.name;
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
    // "Rate us": the store's rating sheet opens over the game on a phone; here a note says so.
    const launched = c.call === 'launch_review_flow', refused = c.call === 'request_review_flow' && c.result !== 'no_error';
    if (!applyingFull && c.service === 'review' && (launched || refused))
      showToast(launched && c.result === 'no_error' ? '⭐ Thank you! The store’s rating sheet opens here on a phone.'
        : '⭐ Thank you! The store’s rating sheet could not open now.');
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
// On a phone the panels are a drawer over the stage.
function setDrawer(open) {
  document.body.classList.toggle('drawer-open', open);
  $('drawer-toggle').setAttribute('aria-expanded', String(open));
}
$('drawer-toggle').addEventListener('click', () => setDrawer(!document.body.classList.contains('drawer-open')));
$('drawer-shade').addEventListener('click', () => setDrawer(false));
$('scenes').addEventListener('click', (ev) => { if (ev.target.closest('button')) setDrawer(false); });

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
function applyItem(item, before) {
  state.items.set(item.id, item);
  if (item.k === 'w') updateMesh(item);
  else if (item.k === 't') updateWorldText(item);
  else if (item.k === 'url') {
    if (!applyingFull && item.pc > (before ? before.pc : 0)) showToast(`⭐ Thank you! On a phone the store opens here (${item.url}).`);
  } else if (item.k === 'fx' || item.k === 'snd') {
    // A new play: the count went up (a new item that has played counts too, but not in a full view).
    if (!applyingFull && item.pc > (before ? before.pc : 0)) (item.k === 'fx' ? playEffect : playSound)(item);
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
    if (m.looks) state.looks = { sprites: {}, objects: {}, sounds: {}, ...m.looks };
    if (m.hints) state.hints = m.hints;
    showScenes();
    applyingFull = true;
    applyCommon(m);
    // Parents first, so that each element's path is known.
    for (const item of m.items) state.items.set(item.id, item);
    for (const item of m.items) applyItem(item);
    addAnalytics(m.analytics);
    applyingFull = false;
    state.connected = true;
    setStatus('live', 'live');
    resize();
  });
  events.addEventListener('frame', (e) => {
    const m = JSON.parse(e.data);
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
connect();
