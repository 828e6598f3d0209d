// The page of veltrane view: the occurrence tree (built only as far as it is opened),
// search, the selected object's answers, and the 3D view (three.js, bundled as
// VeltraneThree). The data sits in the page as gzip-compressed base64 blocks: the
// structure (objects and occurrences in columns), the glTF scene, and show's answers in
// blocks of a few hundred objects, each unpacked when first needed.
//
// Occurrences are numbered in the walk's order, so that the subtree of occurrence k is
// the run k .. end[k] - 1; each drawn node of the scene names its occurrence in its
// extras. The view works in the document's coordinates (Z up, its length unit): the
// scene's root node, which turns them into glTF's, is undone.
(() => {
  'use strict';
  const T = window.VeltraneThree;
  const HIGHLIGHT = 0xff8c00;
  const BACKGROUND = 0xf2f4f7;
  const CHILDREN_AT_ONCE = 200;
  const HITS_AT_ONCE = 200;
  const KIND_REFERENCE = 0;
  const KIND_REP_INSTANCE = 2;
  const KIND_NAMES = ['reference', 'instance', 'representation instance', 'representation'];
  const EYE = '<svg viewBox="0 0 16 12" aria-hidden="true"><path d="M1 6c2-3.5 4.5-5 7-5s5 ' +
    '1.5 7 5c-2 3.5-4.5 5-7 5S3 9.5 1 6z" fill="none" stroke="#3e4c59" stroke-width="1.3"/>' +
    '<circle cx="8" cy="6" r="2.2" fill="#3e4c59"/></svg>';

  const $ = (id) => document.getElementById(id);
  const element = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // ---- data ------------------------------------------------------------------------

  function bytesOf(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  async function unpack(block) {
    const stream = new Blob([bytesOf(block.textContent)]).stream()
      .pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }
  async function unpackJson(block) {
    return JSON.parse(new TextDecoder().decode(await unpack(block)));
  }

  let data;       // the structure block
  let count = 0;  // occurrences
  let parent, object, reference, absolute, end, depth;
  let lowerIds, lowerNames;

  function isRepresentation(k) { return data.objects.kind[object[k]] === KIND_REP_INSTANCE; }
  function idOf(k) { return data.objects.id[object[k]]; }
  function nameOf(k) { return data.objects.name[object[k]]; }
  function path(k) {
    const ids = [];
    for (; k > 0; k = parent[k]) ids.push(idOf(k));
    return ids.reverse();
  }
  // A path as find and show print it: each id's '\' and '/' escaped.
  function pathText(k) {
    return path(k).map((id) => id.replace(/\\/g, '\\\\').replace(/\//g, '\\/')).join('/');
  }
  function placement(k) {
    const a = Array.from(absolute.subarray(12 * k, 12 * k + 12));
    return {rotation: a.slice(0, 9), translation: a.slice(9)};
  }
  function unitName() { return data.lengthUnit ? data.lengthUnit.name : ''; }
  // A number as show writes one: at most 9 significant digits (6 for a reading of the
  // view), within 1e-9 of an integer as it.
  function number(v, digits = 9) {
    const rounded = Math.round(v);
    if (Math.abs(v - rounded) < 1e-9) v = rounded;
    return String(Number(v.toPrecision(digits)) || 0);
  }
  function placementText(p) {
    const unit = unitName();
    let text = `at (${p.translation.map((v) => number(v)).join(', ')})${unit ? ' ' + unit : ''}`;
    const identity = [1, 0, 0, 0, 1, 0, 0, 0, 1];
    if (p.rotation.some((v, i) => Math.abs(v - identity[i]) > 1e-9))
      text += ' rotated (' + [0, 3, 6].map((i) => p.rotation.slice(i, i + 3).map((v) => number(v))
        .join(' ')).join(' / ') + ')';
    return text;
  }

  function load(structure) {
    data = structure;
    const o = data.occurrences;
    count = o.parent.length;
    parent = Int32Array.from(o.parent);
    object = Int32Array.from(o.object);
    reference = Int32Array.from(o.reference);
    absolute = Float64Array.from(o.absolute);
    end = new Int32Array(count);
    depth = new Int32Array(count);
    for (let k = 0; k < count; ++k) {
      end[k] = k + 1;
      if (k > 0) depth[k] = depth[parent[k]] + 1;
    }
    for (let k = count - 1; k > 0; --k) if (end[k] > end[parent[k]]) end[parent[k]] = end[k];
    lowerIds = data.objects.id.map((s) => s.toLowerCase());
    lowerNames = data.objects.name.map((s) => s.toLowerCase());
  }

  // ---- answers -----------------------------------------------------------------------

  const answerBlocks = new Map();
  function answerOf(objectIndex) {
    const per = data.answersPerBlock;
    const index = Math.floor(objectIndex / per);
    if (!answerBlocks.has(index))
      answerBlocks.set(index, unpackJson(document.querySelector(
        `script.answers[data-index="${index}"]`)));
    return answerBlocks.get(index).then((answers) => answers[objectIndex % per]);
  }

  function code(answer) {
    return answer && answer.code !== undefined && answer.code !== 'S_OK' && answer.code !== 'S_FALSE'
      ? `- (${answer.code})` : null;
  }
  function valueText(v) {
    if (v === null || v === undefined) return '-';
    return typeof v === 'string' ? JSON.stringify(v) : String(v);
  }
  function table(rows) {
    const t = element('table');
    for (const [key, value] of rows) {
      const tr = element('tr');
      tr.append(element('th', '', key), element('td', '', value));
      t.append(tr);
    }
    return t;
  }
  function objectRows(answer, k) {
    const rows = [['type', answer.type]];
    const id = (a) => code(a) || (a && a.id !== undefined ? a.id : '-');
    if (answer.reference) rows.push(['reference', id(answer.reference)]);
    if (answer.father) rows.push(['father', id(answer.father)]);
    if (k !== undefined) {
      rows.push(['occurrence', k === 0 ? '(the root)' : pathText(k)]);
      rows.push(['absolute position', placementText(placement(k))]);
    }
    const place = (a) => code(a) || (a && a.placement ? placementText(a.placement) : '-');
    if (answer.position) rows.push(['position', place(answer.position)]);
    if (answer.absolutePosition) rows.push(['absolutePosition', place(answer.absolutePosition)]);
    if (answer.occurrences) rows.push(['occurrences', String(answer.occurrences.count)]);
    const attributes = answer.attributes;
    if (attributes) {
      const text = code(attributes) ||
        Object.entries(attributes.values).map(([n, v]) => `${n}=${valueText(v)}`).join(', ');
      rows.push(['attributes', text || 'none']);
    }
    return rows;
  }
  function sheet(answer) {
    const s = answer.propertiesAll;
    if (!s || !s.attributes || s.attributes.length === 0) return null;
    const t = element('table', 'v-sheet');
    const head = element('tr');
    for (const h of ['property', 'type', 'value']) head.append(element('th', '', h));
    t.append(head);
    for (const a of s.attributes) {
      const tr = element('tr');
      const flags = [a.mandatory && 'mandatory', a.writable ? 'writable' : 'read-only']
        .filter(Boolean).join(', ');
      const value = a.valueCode === 'S_OK' ? valueText(a.value) : `(no value: ${a.valueCode})`;
      tr.append(element('td', '', a.name), element('td', '', `${a.type || '-'} (${flags})`),
        element('td', '', value));
      t.append(tr);
    }
    return t;
  }

  let answersShown = 0;
  async function showAnswers(k) {
    const panel = $('v-answers');
    const token = ++answersShown;
    if (k < 0) {
      panel.replaceChildren(element('p', 'v-hint', 'Select an occurrence in the tree or in the view.'));
      delete panel.dataset.object;
      return;
    }
    const [own, ref] = await Promise.all([answerOf(object[k]), answerOf(reference[k])]);
    if (token !== answersShown) return;
    const parts = [element('h2', '', `${own.name} (${own.id})`), table(objectRows(own, k))];
    const ownSheet = sheet(own);
    if (ownSheet) parts.push(element('h2', '', 'Property sheet'), ownSheet);
    if (object[k] !== reference[k]) {
      const kind = KIND_NAMES[data.objects.kind[reference[k]]];
      parts.push(element('h2', '', `${kind[0].toUpperCase() + kind.slice(1)}: ${ref.name} (${ref.id})`),
        table(objectRows(ref)));
      const refSheet = sheet(ref);
      if (refSheet) parts.push(refSheet);
    }
    panel.replaceChildren(...parts);
    panel.dataset.object = own.id;
  }

  // ---- tree --------------------------------------------------------------------------

  const rows = new Map();       // occurrence -> its row, while it is in the page
  const lists = new Map();      // occurrence -> the shown range of its children
  let selected = -1;
  const hidden = new Set();
  let isolated = -1;

  function children(k) {
    const list = [];
    for (let c = k + 1; c < end[k]; c = end[c]) list.push(c);
    return list;
  }
  function rowOf(k) {
    const row = rows.get(k);
    return row && row.isConnected ? row : null;
  }
  function isHidden(k) {
    for (const h of hidden) if (k >= h && k < end[h]) return true;
    return isolated >= 0 && (k < isolated || k >= end[isolated]);
  }

  function makeNode(k) {
    const node = element('div', 'v-node');
    const row = element('div', 'v-row' + (isRepresentation(k) ? ' v-rep' : ''));
    row.setAttribute('role', 'treeitem');
    row.dataset.occ = k;
    row.style.paddingLeft = `${4 + 14 * depth[k]}px`;
    const open = end[k] > k + 1;
    const toggle = element('span', 'v-toggle', open ? '\u25b8' : '');
    const eye = element('button', 'v-eye');
    eye.type = 'button';
    eye.title = 'Hide or show this subtree';
    eye.innerHTML = EYE;
    const label = element('span', 'v-label',
      (isRepresentation(k) ? '= ' : '') + `${nameOf(k)} (${idOf(k)})`);
    const ref = data.objects.name[reference[k]];
    row.append(toggle, eye, label);
    if (k > 0) row.append(element('span', 'v-ref', `\u2192 ${ref}`));
    if (selected === k) row.classList.add('v-selected');
    if (isHidden(k)) row.classList.add('v-hidden');
    node.append(row);
    if (open) node.append(Object.assign(element('div', 'v-children'), {hidden: true}));
    rows.set(k, row);
    toggle.addEventListener('click', (e) => { e.stopPropagation(); setOpen(k, !isOpen(k)); });
    row.addEventListener('dblclick', () => setOpen(k, !isOpen(k)));
    eye.addEventListener('click', (e) => { e.stopPropagation(); toggleHidden(k); });
    row.addEventListener('click', () => select(k, false));
    return node;
  }
  function isOpen(k) {
    const row = rowOf(k);
    const box = row && row.nextSibling;
    return !!box && !box.hidden;
  }
  // Shows the children of k from first to last (exclusive), with controls for the
  // ones before and after.
  function fill(k, first, last) {
    const box = rowOf(k).nextSibling;
    const all = children(k);
    first = Math.max(0, first);
    last = Math.min(all.length, last);
    lists.set(k, {first, last});
    const nodes = [];
    if (first > 0) {
      const more = element('div', 'v-more-children', `\u25b4 ${first} earlier`);
      more.style.paddingLeft = `${20 + 14 * (depth[k] + 1)}px`;
      more.addEventListener('click', () => fill(k, first - CHILDREN_AT_ONCE, last));
      nodes.push(more);
    }
    for (let i = first; i < last; ++i) nodes.push(makeNode(all[i]));
    if (last < all.length) {
      const more = element('div', 'v-more-children', `\u25be ${all.length - last} more`);
      more.style.paddingLeft = `${20 + 14 * (depth[k] + 1)}px`;
      more.addEventListener('click', () => fill(k, first, last + CHILDREN_AT_ONCE));
      nodes.push(more);
    }
    box.replaceChildren(...nodes);
  }
  function setOpen(k, open) {
    const row = rowOf(k);
    if (!row || end[k] === k + 1) return;
    const box = row.nextSibling;
    if (open && !lists.has(k)) fill(k, 0, CHILDREN_AT_ONCE);
    if (open && !box.firstChild) {
      const list = lists.get(k);
      fill(k, list.first, list.last);
    }
    box.hidden = !open;
    row.firstChild.textContent = open ? '\u25be' : '\u25b8';
  }
  // Builds and opens the rows down to k, so that k's row is in the page.
  function reveal(k) {
    if (rowOf(k)) return rowOf(k);
    const up = parent[k];
    reveal(up);
    setOpen(up, true);
    if (!rowOf(k)) {
      // The rows shown grow to reach k, or, were they to grow past twice what a row opens
      // to, move to the rows around k.
      const at = children(up).indexOf(k);
      const list = lists.get(up);
      const half = CHILDREN_AT_ONCE / 2;
      const first = Math.min(list.first, at - half), last = Math.max(list.last, at + half);
      if (last - first <= 2 * CHILDREN_AT_ONCE) fill(up, first, last);
      else fill(up, at - half, at + half);
    }
    return rowOf(k);
  }
  function refreshRows() {
    for (const [k, row] of rows) {
      if (!row.isConnected) { rows.delete(k); continue; }
      row.classList.toggle('v-hidden', isHidden(k));
      row.classList.toggle('v-selected', k === selected);
    }
  }

  // ---- search ------------------------------------------------------------------------

  let searchTimer = 0;
  function search(text) {
    const box = $('v-hits');
    const query = text.trim().toLowerCase();
    if (!query) { box.hidden = true; box.replaceChildren(); return; }
    const objectHits = new Uint8Array(lowerIds.length);
    for (let i = 0; i < lowerIds.length; ++i)
      objectHits[i] = lowerIds[i].includes(query) || lowerNames[i].includes(query) ? 1 : 0;
    const hits = [];
    let total = 0;
    for (let k = 0; k < count; ++k) {
      if (!objectHits[object[k]] && !(k > 0 && objectHits[reference[k]])) continue;
      if (++total <= HITS_AT_ONCE) hits.push(k);
    }
    const nodes = hits.map((k) => {
      const hit = element('div', 'v-hit', `${nameOf(k)} (${idOf(k)})  ${k === 0 ? '' : pathText(k)}`);
      hit.dataset.occ = k;
      hit.addEventListener('click', () => select(k, true));
      return hit;
    });
    if (total === 0) nodes.push(element('div', 'v-more', 'no occurrence matches'));
    if (total > hits.length)
      nodes.push(element('div', 'v-more', `and ${total - hits.length} more: search for more of the name`));
    box.replaceChildren(...nodes);
    box.hidden = false;
  }

  // ---- view --------------------------------------------------------------------------

  const canvas = $('v-canvas');
  let renderer, camera, controls, scene;
  let meshes = [];  // {mesh, occ, material}, by occurrence
  const highlight = new T.MeshBasicMaterial({color: HIGHLIGHT, side: T.DoubleSide});
  const raycaster = new T.Raycaster();
  let sectionPlane = null;
  let bounds = new T.Box3();
  let measureGroup = null;
  let picked = [];
  let frameMs = null;

  function render() {
    if (!renderer) return;
    renderer.render(scene, camera);
  }
  let renderQueued = false;
  function requestRender() {
    if (renderQueued) return;
    renderQueued = true;
    requestAnimationFrame(() => { renderQueued = false; render(); });
  }
  function resize() {
    const width = Math.max(1, canvas.clientWidth), height = Math.max(1, canvas.clientHeight);
    renderer.setSize(width, height, false);
    camera.aspect = width / height;
    camera.updateProjectionMatrix();
    render();
  }

  function subtreeMeshes(k) {
    // meshes are ordered by occurrence: the subtree's are one run of them.
    let lo = 0, hi = meshes.length;
    while (lo < hi) { const mid = (lo + hi) >> 1; if (meshes[mid].occ < k) lo = mid + 1; else hi = mid; }
    const run = [];
    for (let i = lo; i < meshes.length && meshes[i].occ < end[k]; ++i) run.push(meshes[i]);
    return run;
  }
  function updateMaterials() {
    for (const m of meshes) {
      const lit = selected >= 0 && m.occ >= selected && m.occ < end[selected];
      m.mesh.material = lit ? highlight : m.material;
    }
  }
  function updateVisibility() {
    for (const m of meshes) m.mesh.visible = !isHidden(m.occ);
    refreshRows();
    requestRender();
  }
  function toggleHidden(k) {
    if (hidden.has(k)) hidden.delete(k); else hidden.add(k);
    updateVisibility();
  }
  function boxOf(list) {
    const box = new T.Box3();
    for (const m of list) if (m.mesh.visible) box.expandByObject(m.mesh);
    return box;
  }
  function fit(box) {
    if (box.isEmpty()) return;
    const centre = box.getCenter(new T.Vector3());
    const radius = Math.max(box.getSize(new T.Vector3()).length() / 2, 1e-6);
    const distance = radius / Math.sin(camera.fov * Math.PI / 360) * 1.05;
    const direction = camera.position.clone().sub(controls.target);
    if (direction.lengthSq() === 0) direction.set(1, -1.4, 0.9);
    direction.normalize();
    camera.position.copy(centre).addScaledVector(direction, distance);
    camera.near = distance / 500;
    camera.far = distance * 20 + radius * 4;
    camera.updateProjectionMatrix();
    controls.target.copy(centre);
    controls.update();
    render();
  }

  function select(k, fromOutside) {
    selected = k;
    updateMaterials();
    if (k >= 0 && fromOutside) {
      const row = reveal(k);
      if (row) row.scrollIntoView({block: 'nearest'});
    }
    refreshRows();
    requestRender();
    showAnswers(k);
  }

  function hitAt(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    const ndc = new T.Vector2((clientX - rect.left) / rect.width * 2 - 1,
      -((clientY - rect.top) / rect.height) * 2 + 1);
    raycaster.setFromCamera(ndc, camera);
    const visible = meshes.filter((m) => m.mesh.visible).map((m) => m.mesh);
    for (const hit of raycaster.intersectObjects(visible, false))
      if (!sectionPlane || sectionPlane.distanceToPoint(hit.point) >= 0) return hit;
    return null;
  }
  function onPick(clientX, clientY) {
    const hit = hitAt(clientX, clientY);
    if ($('v-measure').checked) {
      if (hit) measure(hit.point);
      return;
    }
    if (!hit) { select(-1, false); return; }
    let k = hit.object.userData.occurrence;
    // A representation is drawn for its part: the pick selects the part.
    if (isRepresentation(k)) k = parent[k];
    select(k, true);
  }

  function measure(point) {
    if (picked.length === 2) picked = [];
    picked.push(point.clone());
    measureGroup.clear();
    const radius = Math.max(bounds.getSize(new T.Vector3()).length(), 1e-6) * 0.006;
    const dot = new T.MeshBasicMaterial({color: 0x1f2933});
    for (const p of picked) {
      const sphere = new T.Mesh(new T.SphereGeometry(radius, 12, 8), dot);
      sphere.position.copy(p);
      measureGroup.add(sphere);
    }
    const out = $('v-distance');
    if (picked.length === 2) {
      const line = new T.BufferGeometry().setFromPoints(picked);
      measureGroup.add(new T.Line(line, new T.LineBasicMaterial({color: 0x1f2933})));
      const d = picked[0].distanceTo(picked[1]);
      const unit = unitName();
      out.textContent = `distance ${number(d, 6)}${unit ? ' ' + unit : ' (no unit stated)'}`;
      out.dataset.distance = d;
    } else {
      out.textContent = 'pick a second point';
      delete out.dataset.distance;
    }
    requestRender();
  }

  function updateSection() {
    const axis = $('v-section-axis').value;
    const slider = $('v-section');
    slider.disabled = axis === '';
    if (axis === '') {
      sectionPlane = null;
      renderer.clippingPlanes = [];
      $('v-section-at').textContent = '';
    } else {
      const a = Number(axis);
      const lo = bounds.min.getComponent(a), hi = bounds.max.getComponent(a);
      const margin = (hi - lo) * 0.001 || 1e-6;
      const at = lo - margin + (hi - lo + 2 * margin) * Number(slider.value) / 1000;
      const normal = new T.Vector3();
      normal.setComponent(a, -1);
      // Keeps what lies at or below the plane along the axis.
      sectionPlane = new T.Plane(normal, at);
      renderer.clippingPlanes = [sectionPlane];
      const unit = unitName();
      $('v-section-at').textContent = `${'xyz'[a]} \u2264 ${number(at, 6)}${unit ? ' ' + unit : ''}`;
    }
    requestRender();
  }

  function setupView(gltf) {
    renderer = new T.WebGLRenderer({canvas, antialias: false, preserveDrawingBuffer: true});
    renderer.setPixelRatio(window.devicePixelRatio || 1);
    scene = new T.Scene();
    scene.background = new T.Color(BACKGROUND);
    camera = new T.PerspectiveCamera(40, 1, 0.01, 1000);
    camera.up.set(0, 0, 1);
    // A light from above the viewer's right shoulder, moving with the camera, and a sky
    // above the document's z.
    const light = new T.DirectionalLight(0xffffff, 1.6);
    light.position.set(0.5, 1, 0);
    light.target.position.set(0, 0, -1);
    camera.add(light, light.target);
    scene.add(camera);
    const sky = new T.HemisphereLight(0xffffff, 0x9aa5b1, 1.6);
    sky.position.set(0, 0, 1);
    scene.add(sky);
    controls = new T.OrbitControls(camera, canvas);
    controls.addEventListener('change', requestRender);

    const root = gltf.scene.children[0];
    root.position.set(0, 0, 0);
    root.quaternion.identity();
    root.scale.set(1, 1, 1);
    scene.add(gltf.scene);
    gltf.scene.updateMatrixWorld(true);
    root.traverse((o) => {
      if (o.isMesh && o.userData.occurrence !== undefined)
        meshes.push({mesh: o, occ: o.userData.occurrence, material: o.material});
    });
    meshes.sort((a, b) => a.occ - b.occ);
    measureGroup = new T.Group();
    scene.add(measureGroup);
    bounds = boxOf(meshes);
    resize();
    new ResizeObserver(resize).observe(canvas);
    camera.position.set(1, -1.4, 0.9);
    controls.target.set(0, 0, 0);
    fit(bounds);

    let down = null;
    canvas.addEventListener('pointerdown', (e) => { down = {x: e.clientX, y: e.clientY}; });
    canvas.addEventListener('pointerup', (e) => {
      if (down && Math.hypot(e.clientX - down.x, e.clientY - down.y) < 4) onPick(e.clientX, e.clientY);
      down = null;
    });
    $('v-fit').addEventListener('click', () =>
      fit(boxOf(selected >= 0 ? subtreeMeshes(selected) : meshes)));
    $('v-isolate').addEventListener('click', () => {
      if (selected < 0) return;
      isolated = selected;
      updateVisibility();
    });
    $('v-show-all').addEventListener('click', () => {
      isolated = -1;
      hidden.clear();
      updateVisibility();
    });
    $('v-section-axis').addEventListener('change', updateSection);
    $('v-section').addEventListener('input', updateSection);
    $('v-measure').addEventListener('change', () => {
      picked = [];
      measureGroup.clear();
      $('v-distance').textContent = $('v-measure').checked ? 'pick two points' : '';
      delete $('v-distance').dataset.distance;
      requestRender();
    });
  }

  function showNotes() {
    const line = $('v-notes');
    const notes = data.notes;
    if (notes.length === 0) {
      line.textContent = 'Left out: nothing';
      line.className = 'v-nothing';
      return;
    }
    const shown = notes.slice(0, 3).join('; ');
    line.textContent = `Left out: ${shown}${notes.length > 3 ? `; and ${notes.length - 3} more` : ''}`;
    line.title = notes.join('\n');
    line.className = '';
  }

  // Reads back what was drawn, for tests and checks: RGB at a point of the page.
  function pixels() {
    render();
    const gl = renderer.getContext();
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const buffer = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, buffer);
    return {w, h, buffer};
  }

  async function main() {
    const started = performance.now();
    load(await unpackJson($('structure')));
    document.title = data.title;
    $('v-title').textContent = data.title;
    showNotes();
    $('v-tree').append(makeNode(0));
    setOpen(0, true);
    $('v-search').addEventListener('input', (e) => {
      clearTimeout(searchTimer);
      searchTimer = setTimeout(() => search(e.target.value), 120);
    });
    const bytes = await unpack($('scene'));
    const gltf = await new Promise((resolve, reject) =>
      new T.GLTFLoader().parse(bytes, '', resolve, reject));
    setupView(gltf);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    frameMs = performance.now() - started;
  }

  const ready = main().catch((error) => {
    const line = $('v-notes');
    line.textContent = `The page could not be drawn: ${error && error.message || error}`;
    line.className = '';
    line.style.color = '#b42318';
    throw error;
  });

  // What tests and scripts may ask of the page.
  window.veltraneView = {
    ready,
    count: () => count,
    path,
    placement,
    isRepresentation,
    selected: () => selected,
    select: (k) => select(k, true),
    frameMs: () => frameMs,
    rows: () => document.querySelectorAll('.v-row').length,
    // The centre of what is drawn of occurrence k's subtree, or null.
    centre(k) {
      const box = boxOf(subtreeMeshes(k));
      return box.isEmpty() ? null : box.getCenter(new T.Vector3()).toArray();
    },
    // Where a point of the document's coordinates lies on the page, in CSS pixels.
    screenOf(point) {
      const v = new T.Vector3(...point).project(camera);
      const rect = canvas.getBoundingClientRect();
      return {x: rect.left + (v.x + 1) / 2 * rect.width, y: rect.top + (1 - v.y) / 2 * rect.height};
    },
    // What a click at a point of the page would pick: the occurrence drawn there, the
    // part that it selects and the point.
    pickAt(x, y) {
      const hit = hitAt(x, y);
      if (!hit) return null;
      const k = hit.object.userData.occurrence;
      return {occurrence: k, part: isRepresentation(k) ? parent[k] : k, point: hit.point.toArray()};
    },
    pixel(x, y) {
      const {w, h, buffer} = pixels();
      const rect = canvas.getBoundingClientRect();
      const px = Math.floor((x - rect.left) * w / rect.width);
      const py = h - 1 - Math.floor((y - rect.top) * h / rect.height);
      const i = 4 * (py * w + px);
      return [buffer[i], buffer[i + 1], buffer[i + 2]];
    },
    // The share of the view's pixels that are not the background.
    coverage() {
      const {w, h, buffer} = pixels();
      const ref = [BACKGROUND >> 16, BACKGROUND >> 8 & 255, BACKGROUND & 255];
      let drawn = 0;
      for (let i = 0; i < w * h * 4; i += 4)
        if (Math.abs(buffer[i] - ref[0]) + Math.abs(buffer[i + 1] - ref[1]) +
            Math.abs(buffer[i + 2] - ref[2]) > 6) ++drawn;
      return drawn / (w * h);
    },
    measured: () => picked.map((p) => p.toArray()),
  };
})();
