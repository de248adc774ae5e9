// The 3D view: world shapes, texts placed in the world and the camera, drawn with three.js; what shape
// is under a point of the stage.
import * as THREE from 'three';
import { $, stage, state, css } from './state.js';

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

export function updateMesh(item) {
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
  outlineMoved(item.id);
}

export function removeMesh(id) {
  const node = meshes.get(id);
  if (!node) return;
  world.remove(node);
  disposeNode(node);
  meshes.delete(id);
  outlineMoved(id);
}

// ---------------------------------------------------------------------------------------------
// Texts placed in the world (a gate's "+5"): labels that face the camera, projected every draw.
const labelLayer = $('labels');
const worldLabels = new Map(); // id -> element
// A world text of font size 60 is about 1.2 units high, as the game's gate numbers are.
const kWorldUnitsPerFontPoint = 0.02;

export function updateWorldText(item) {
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
export function removeWorldText(id) {
  const el = worldLabels.get(id);
  if (el) el.remove();
  worldLabels.delete(id);
}

const projected = new THREE.Vector3();
// Where an engine world point shows on the stage, in CSS pixels, and how many pixels one world unit
// there is; null when it is behind the camera.
export function toStage(p) {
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

export function updateCamera(c) {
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
export function resize() {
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


// Asks for a draw at the next animation frame.
export function redraw() { dirty = true; }

const raycaster = new THREE.Raycaster();
const isShown = (o) => { for (let n = o; n && n !== world; n = n.parent) if (!n.visible) return false; return true; };
// The object drawn under a point of the page (client pixels): its item id and the name it is shown by.
export function objectAt(clientX, clientY) {
  const r = stage.getBoundingClientRect();
  const ndc = new THREE.Vector2(((clientX - r.left) / r.width) * 2 - 1, -((clientY - r.top) / r.height) * 2 + 1);
  raycaster.setFromCamera(ndc, camera);
  // The drawn things only: not the colliders' wireframes over them.
  const hit = raycaster.intersectObjects([...meshes.values()], true).find((h) => h.object.visible && isShown(h.object));
  if (!hit) return null;
  let node = hit.object;
  while (node.parent && node.parent !== world) node = node.parent;
  return { id: node.userData.id, name: node.userData.name };
}

// ---------------------------------------------------------------------------------------------
// Colliders and triggers as wireframes (green and orange), and a box around the inspected object.
const wires = new THREE.Group();
world.add(wires);
const wireMaterials = {
  collider: new THREE.LineBasicMaterial({ color: 0x2fd16a, depthTest: false, transparent: true }),
  trigger: new THREE.LineBasicMaterial({ color: 0xff9f1c, depthTest: false, transparent: true }),
};
const unitBoxEdges = new THREE.EdgesGeometry(new THREE.BoxGeometry(2, 2, 2));
const unitSphereWire = new THREE.WireframeGeometry(new THREE.SphereGeometry(1, 12, 8));
const capsuleWires = new Map(); // "r:h" -> geometry

function capsuleWire(r, h) {
  const key = `${r}:${h}`;
  let g = capsuleWires.get(key);
  if (!g) {
    g = new THREE.WireframeGeometry(new THREE.CapsuleGeometry(r, Math.max(0, h - 2 * r), 4, 10));
    capsuleWires.set(key, g);
  }
  return g;
}

export function showColliders(list) {
  wires.clear();
  for (const c of list) {
    const material = c.tr ? wireMaterials.trigger : wireMaterials.collider;
    const holder = new THREE.Group();
    holder.position.set(c.p[0], c.p[1], c.p[2]);
    holder.quaternion.set(c.q[0], c.q[1], c.q[2], c.q[3]);
    let shape;
    if (c.k === 'Box') {
      shape = new THREE.LineSegments(unitBoxEdges, material);
      shape.scale.set(c.e[0] || 1e-4, c.e[1] || 1e-4, c.e[2] || 1e-4);
    } else if (c.k === 'Sphere') {
      shape = new THREE.LineSegments(unitSphereWire, material);
      shape.scale.setScalar(c.r || 1e-4);
    } else {
      shape = new THREE.LineSegments(capsuleWire(c.r, c.h), material);
      // The capsule's axis: three.js builds it along y.
      if (c.dir === 0) shape.rotation.z = Math.PI / 2;
      if (c.dir === 2) shape.rotation.x = Math.PI / 2;
    }
    shape.position.set(c.c[0], c.c[1], c.c[2]);
    shape.renderOrder = 10;
    holder.add(shape);
    wires.add(holder);
  }
  dirty = true;
}

const selectionBox = new THREE.BoxHelper(undefined, 0xffe14d);
selectionBox.material.depthTest = false;
selectionBox.renderOrder = 11;
selectionBox.visible = false;
scene3d.add(selectionBox);
let selectedId = null;

// Outlines the drawn object of that id (none: null), also as it moves.
export function highlight(id) {
  selectedId = id;
  outline();
}
function outline() {
  const node = selectedId && meshes.get(selectedId);
  selectionBox.visible = !!node;
  if (node) selectionBox.setFromObject(node);
  dirty = true;
}
export function outlineMoved(id) {
  if (id === selectedId) outline();
}
