// The phone's screen over the 3D view: UI elements, effects and cues, the level badge and hint line,
// and the pointer (press, drag and release as a finger would, and what is under the mouse).
import { $, stage, state, stream, css, send } from './state.js';
import { toStage, objectAt } from './view.js';
import { select } from './playmode.js';

const uiLayer = $('ui');
const uiEls = new Map(); // id -> element

function pathOf(item) {
  const names = [];
  for (let up = item.pa && state.items.get(item.pa); up; up = up.pa && state.items.get(up.pa)) names.unshift(up.n);
  return names.join('/');
}

export function updateUi(item) {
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
      if (item.n === 'CoinsText' && !stream.applyingFull) rewardFloat(label.textContent, item.txt.s, el);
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

export function removeUi(id) {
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

export function playEffect(item) {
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
export function playSound(item) {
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

export function showToast(text) {
  const t = $('toast');
  t.textContent = text;
  t.hidden = false;
  clearTimeout(showToast.timer);
  showToast.timer = setTimeout(() => { t.hidden = true; }, 2500);
  remember({ kind: 'toast', text });
}

// The level number and the scene's hint line.
const kNotLevels = new Set(['boot', 'age_increase', '_Family', '']);
export function showLevelAndHint() {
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
  // While paused (or with Alt held) a click inspects what is under it instead of pressing the screen.
  if (state.play.paused || ev.altKey) {
    const hit = objectAt(ev.clientX, ev.clientY);
    if (hit) select(hit.id);
    return;
  }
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

const hoverLabel = $('hover-label');
function hover(ev) {
  const hit = !pressed && !ev.target.closest('.ui.button') && objectAt(ev.clientX, ev.clientY);
  hoverLabel.hidden = !hit;
  if (!hit) return;
  const r = stage.getBoundingClientRect();
  hoverLabel.textContent = hit.name;
  hoverLabel.style.left = `${ev.clientX - r.left}px`;
  hoverLabel.style.top = `${ev.clientY - r.top}px`;
}
stage.addEventListener('pointerleave', () => { hoverLabel.hidden = true; });
