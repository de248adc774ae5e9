// The play mode: pause, step a frame or a fixed step, the time scale and a restart (buttons and keys),
// the scene tree of the live objects, the inspector of the selected one (its fields live, numbers,
// booleans and strings editable through the game's reflection) and the colliders drawn on demand.
import { $, state, send } from './state.js';
import { highlight } from './view.js';

// --- the play bar and its keys ------------------------------------------------------------------
const pauseButton = $('play-pause');
export function showPlay(play) {
  state.play = play;
  pauseButton.textContent = play.paused ? '▶' : '⏸';
  pauseButton.title = play.paused ? 'Play on (Space)' : 'Pause (Space)';
  pauseButton.classList.toggle('on', play.paused);
  if (document.activeElement !== $('time-scale')) $('time-scale').value = String(play.scale);
  $('play-state').textContent = play.paused ? 'paused' : play.scale !== 1 ? `${play.scale}×` : '';
  $('colliders').checked = play.colliders;
  if (play.selected !== selected) select(play.selected, { sent: true });
}

const play = (action) => send({ type: 'play', action });
pauseButton.addEventListener('click', () => play(state.play.paused ? 'resume' : 'pause'));
$('play-frame').addEventListener('click', () => play('frame'));
$('play-fixed').addEventListener('click', () => play('fixed'));
$('play-restart').addEventListener('click', () => play('restart'));
$('time-scale').addEventListener('change', () => {
  send({ type: 'time_scale', value: Number($('time-scale').value) });
  $('time-scale').blur(); // the keys work again at once
});
$('colliders').addEventListener('change', () => send({ type: 'colliders', value: $('colliders').checked }));

window.addEventListener('keydown', (ev) => {
  if (ev.ctrlKey || ev.metaKey || ev.altKey || ev.target.closest('input, select, textarea')) return;
  // Space on a focused button presses that button, as everywhere.
  if (ev.key === ' ' && ev.target.closest('button')) return;
  if (ev.key === ' ') play(state.play.paused ? 'resume' : 'pause');
  else if (ev.key === '.') play('frame');
  else if (ev.key === '>') play('fixed');
  else if (ev.key === 'r' || ev.key === 'R') play('restart');
  else return;
  ev.preventDefault();
});

// --- the scene tree ---------------------------------------------------------------------------
const treeList = $('tree');
const folded = new Set(); // ids of objects whose children are hidden
let selected = null;

export function showTree(tree) {
  state.tree = tree;
  const scroll = treeList.scrollTop;
  const hasChildren = new Set(tree.map((o) => o.pa).filter(Boolean));
  const filter = $('tree-filter').value.trim().toLowerCase();
  const byId = new Map(tree.map((o) => [o.id, o]));
  const hiddenByFold = (o) => { for (let up = o.pa && byId.get(o.pa); up; up = up.pa && byId.get(up.pa)) if (folded.has(up.id)) return true; return false; };
  treeList.replaceChildren(...tree.filter((o) => (filter ? o.n.toLowerCase().includes(filter) : !hiddenByFold(o))).map((o) => {
    const li = document.createElement('li');
    li.dataset.id = o.id;
    li.dataset.name = o.n;
    li.style.paddingLeft = `${(filter ? 0 : o.d) * 12 + 4}px`;
    li.className = [o.h ? '' : 'inactive', o.id === selected ? 'selected' : ''].join(' ').trim();
    const fold = document.createElement('span');
    fold.className = 'fold';
    fold.textContent = hasChildren.has(o.id) && !filter ? (folded.has(o.id) ? '▸' : '▾') : '';
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = o.n;
    const info = document.createElement('span');
    info.className = 'info';
    info.textContent = `${o.a ? '' : 'off · '}layer ${o.l}`;
    li.append(fold, name, info);
    return li;
  }));
  treeList.scrollTop = scroll;
  $('tree-count').textContent = String(tree.length);
}
treeList.addEventListener('click', (ev) => {
  const li = ev.target.closest('li');
  if (!li) return;
  if (ev.target.closest('.fold') && ev.target.textContent) {
    if (!folded.delete(li.dataset.id)) folded.add(li.dataset.id);
    return showTree(state.tree);
  }
  select(li.dataset.id);
});
$('tree-filter').addEventListener('input', () => showTree(state.tree));

// Selects an object for the inspector (null: none); the server sends its fields from then on.
export function select(id, { sent = false } = {}) {
  selected = id;
  $('inspect-error').hidden = true;
  highlight(id);
  for (const li of treeList.children) li.classList.toggle('selected', li.dataset.id === id);
  if (id) {
    // Its parents unfold, so that it shows in the tree.
    const byId = new Map(state.tree.map((o) => [o.id, o]));
    let changed = false;
    for (let up = byId.get(id); up && up.pa; up = byId.get(up.pa)) changed = folded.delete(up.pa) || changed;
    if (changed) showTree(state.tree);
    // Scrolled into the tree's view, and only that list scrolls (not the page).
    const row = treeList.querySelector(`li[data-id="${id}"]`);
    const box = treeList.parentElement;
    const r = row && row.getBoundingClientRect(), b = box.getBoundingClientRect();
    if (r && (r.top < b.top + 60 || r.bottom > b.bottom)) box.scrollTop += r.top - b.top - b.height / 2;
  }
  if (!sent) send({ type: 'select', id });
}

// --- the inspector ----------------------------------------------------------------------------
const inspector = $('inspector');
const editKey = (id, component, field) => `${id}/${component}/${field}`;

// Where a field's value is shown: inputs by kind, a plain text for what the page cannot set.
function editor(kind, value, field) {
  const wrap = document.createElement('span');
  wrap.className = 'value';
  if (!field.edit) {
    wrap.textContent = typeof value === 'object' && value !== null ? JSON.stringify(value) : String(value);
    wrap.classList.add('readonly');
    return wrap;
  }
  const input = (type, v) => {
    const el = document.createElement('input');
    el.type = type;
    if (type === 'checkbox') el.checked = !!v;
    else el.value = v === null ? '' : String(v);
    if (type === 'number') el.step = 'any';
    return el;
  };
  if (kind === 'bool') wrap.append(input('checkbox', value));
  else if (kind === 'number' || kind === 'int') wrap.append(input('number', value));
  else if (kind === 'string') wrap.append(input('text', value));
  else if (kind === 'enum') {
    const s = document.createElement('select');
    for (const name of field.values || []) {
      const o = document.createElement('option');
      o.value = o.textContent = name;
      s.append(o);
    }
    s.value = value;
    wrap.append(s);
  } else if (kind === 'vector') {
    for (const v of value) wrap.append(input('number', v));
    wrap.classList.add('vector');
  }
  return wrap;
}

function readEditor(wrap, kind) {
  const inputs = [...wrap.querySelectorAll('input, select')];
  if (kind === 'bool') return inputs[0].checked;
  if (kind === 'string' || kind === 'enum') return inputs[0].value;
  // A number the person typed is sent as typed: the server says when it is not one.
  const num = (el) => (el.value.trim() === '' || !Number.isFinite(Number(el.value)) ? el.value : Number(el.value));
  if (kind === 'vector') return inputs.map(num);
  return num(inputs[0]);
}

function fieldRow(id, component, field) {
  const row = document.createElement('div');
  row.className = 'field';
  row.dataset.component = String(component);
  row.dataset.field = field.name;
  row.dataset.kind = field.kind;
  const label = document.createElement('label');
  label.textContent = field.label || field.name;
  label.title = `${field.name}: ${field.type}${field.min !== undefined ? `, at least ${field.min}` : ''}${field.max !== undefined ? `, at most ${field.max}` : ''}`;
  row.append(label, editor(field.kind, field.value, field));
  row.classList.toggle('edited', state.edited.has(editKey(id, component, field.name)));
  return row;
}

// The fields shown now, by "component/field", with the value they show (to update them in place).
let shown = { id: null, layout: '' };
export function showInspect(inspect) {
  state.inspect = inspect;
  $('inspect-name').textContent = inspect ? inspect.n : '';
  $('inspector-section').classList.toggle('empty', !inspect);
  if (!inspect) {
    inspector.innerHTML = selected ? '<p class="hint">The object is gone (its scene was unloaded or it was destroyed).</p>'
      : '<p class="hint">Pick an object in the scene tree, or click one in the view while paused.</p>';
    shown = { id: null, layout: '' };
    return;
  }
  const transform = [
    { name: 'p', label: 'position', kind: 'vector', type: 'Vector3', value: inspect.transform.p, edit: true },
    { name: 'r', label: 'rotation', kind: 'vector', type: 'Euler degrees', value: inspect.transform.r, edit: true },
    { name: 's', label: 'scale', kind: 'vector', type: 'Vector3', value: inspect.transform.s, edit: true },
  ];
  const groups = [{ i: 'transform', type: 'Transform', on: true, fields: transform }, ...inspect.components];
  const layout = JSON.stringify(groups.map((g) => [g.i, g.type, g.fields.map((f) => [f.name, f.kind, Array.isArray(f.value) ? f.value.length : 0])]));
  if (shown.id !== inspect.id || shown.layout !== layout) {
    const head = document.createElement('p');
    head.className = 'object';
    head.textContent = `${inspect.path} · ${inspect.h ? 'active' : inspect.a ? 'active itself, a parent is off' : 'inactive'} · layer ${inspect.l}${inspect.tag ? ` · tag ${inspect.tag}` : ''}`;
    inspector.replaceChildren(head, ...groups.map((g) => {
      const box = document.createElement('details');
      box.open = true;
      box.className = 'component';
      const summary = document.createElement('summary');
      summary.textContent = g.type + (g.on ? '' : ' (off)');
      box.append(summary, ...g.fields.map((f) => fieldRow(inspect.id, g.i, f)));
      if (!g.fields.length) box.append(Object.assign(document.createElement('p'), { className: 'hint', textContent: 'no reflected fields' }));
      return box;
    }));
    shown = { id: inspect.id, layout };
    return;
  }
  // The same fields: the values are updated in place, but not the one the person is typing into.
  for (const g of groups) {
    for (const f of g.fields) {
      const row = inspector.querySelector(`.field[data-component="${g.i}"][data-field="${CSS.escape(f.name)}"]`);
      if (!row || row.contains(document.activeElement)) continue;
      const fresh = editor(f.kind, f.value, f);
      const now = row.querySelector('.value');
      if (now.textContent !== fresh.textContent || !sameInputs(now, fresh)) {
        now.replaceWith(fresh);
        row.classList.remove('live');
        void row.offsetWidth; // restarts the flash
        row.classList.add('live');
      }
    }
  }
}
const sameInputs = (a, b) => {
  const x = [...a.querySelectorAll('input, select')], y = [...b.querySelectorAll('input, select')];
  return x.length === y.length && x.every((el, i) => (el.type === 'checkbox' ? el.checked === y[i].checked : el.value === y[i].value));
};

inspector.addEventListener('change', async (ev) => {
  const row = ev.target.closest('.field');
  if (!row || !state.inspect) return;
  const id = state.inspect.id;
  const component = row.dataset.component === 'transform' ? 'transform' : Number(row.dataset.component);
  const value = readEditor(row.querySelector('.value'), row.dataset.kind);
  const r = await send({ type: 'set', id, component, field: row.dataset.field, value });
  const error = $('inspect-error');
  error.hidden = r.ok;
  if (!r.ok) {
    error.textContent = r.message;
    document.activeElement.blur(); // the live value comes back
    return;
  }
  state.edited.add(editKey(id, row.dataset.component, row.dataset.field));
  row.classList.add('edited');
});
