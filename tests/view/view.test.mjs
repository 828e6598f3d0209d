// The page of veltrane view in a real browser (headless Chromium): what it draws, read
// back from the canvas as pixels, and what the tree, the search, the section plane and
// the measure do. The pages are made by the veltrane under test from small documents:
// the embedded sample (no geometry: placement frames), an inch document, parts.json
// (STL parts, a sub-assembly, a frame, a mesh that fails), a wide one (a thousand
// instances of one reference) and, in a veltrane with the STEP reader
// (VELTRANE_VIEW_STEP=1), a STEP assembly whose part is meshed from the file beside it.
//
//   VELTRANE=.../veltrane VELTRANE_VIEW_MODULES=tools/view/node_modules
//   VELTRANE_VIEW_SCRATCH=<folder> [VELTRANE_VIEW_STEP=1] node --test view.test.mjs
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {gunzipSync} from 'node:zlib';

import {launch, open, veltrane} from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const scratch = process.env.VELTRANE_VIEW_SCRATCH;
const HIGHLIGHT = [255, 140, 0];
const BACKGROUND = [242, 244, 247];
const near = (a, b, tolerance = 3) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

// Each page: the arguments that open its document, what its line of what was left out
// says, and the least share of the view that it covers.
const documents = {
  sample: {args: [], notes: /5 representations have no geometry; 27 occurrences have no geometry at or below them: drawn as their placement frames/, coverage: 0.002},
  units: {args: ['-f', join(here, '../veltrane/files/units.json')], notes: /drawn as their placement frames/, coverage: 0.002},
  parts: {args: ['-f', join(here, 'files/parts.json')], notes: /^Left out: the mesh of "ghost\.shape" failed: .*missing\.stl: cannot read: No such file or directory; 2 occurrences have no geometry at or below them/, coverage: 0.1},
};

// Meshed by the contained STEP reader, coarsely (SwiftShader draws on the CPU): the wheel
// from wheel.stp beside the assembly, the axle's file missing.
const withStep = process.env.VELTRANE_VIEW_STEP === '1';
const STEP_FILES = join(here, '../step/files'), STEP_SHARED = join(here, '../step/shared');
if (withStep)
  documents.step = {args: ['-f', join(STEP_FILES, 'external-geometry.stp')], viewArgs: ['--deflection', '0.01'],
    notes: /the mesh of "axle\/shape" failed: .*parts\/axle\.stp: cannot read: No such file or directory/,
    coverage: 0.002, picks: ['w1']};

// A thousand instances under one reference, more than the tree shows at once.
const WIDE = 1000;
documents.wide = {args: ['-f', join(scratch, 'wide.json')], notes: /1001 occurrences have no geometry/, coverage: 0.002};
function writeWide() {
  const instances = [];
  for (let i = 0; i < WIDE; ++i)
    instances.push({id: `leaf.${i}`, father: 'hub', reference: 'leaf',
      placement: {translation: [(i % 40) * 10, Math.floor(i / 40) * 10, 0]}});
  writeFileSync(join(scratch, 'wide.json'), JSON.stringify({format: 'veltrane-product-structure/1',
    root: 'hub', references: [{id: 'hub'}, {id: 'leaf', name: 'Leaf'}], instances}));
}

let browser;
before(async () => {
  mkdirSync(scratch, {recursive: true});
  writeWide();
  for (const [name, document] of Object.entries(documents)) {
    document.page = join(scratch, `${name}.html`);
    veltrane(...document.args, 'view', ...(document.viewArgs || []), '-o', document.page);
  }
  browser = await launch(process.env.VELTRANE_VIEW_MODULES);
});
after(async () => { if (browser) await browser.close(); });

// The index of the occurrence of a path ("tower.1/pin.2"; "" for the root).
const occurrence = (page, path) => page.evaluate((p) => {
  for (let k = 0; k < veltraneView.count(); ++k) if (veltraneView.path(k).join('/') === p) return k;
  return -1;
}, path);
// Where on the page a point of the document lies, and the centre of what an occurrence draws.
const screenOf = (page, point) => page.evaluate((p) => veltraneView.screenOf(p), point);
const centreOf = async (page, k) => screenOf(page, await page.evaluate((i) => veltraneView.centre(i), k));
const pixel = (page, at) => page.evaluate(({x, y}) => veltraneView.pixel(x, y), at);
// The part that a click there picks (the occurrence a representation is drawn for), or -1.
const pickAt = (page, at) => page.evaluate(({x, y}) => {
  const hit = veltraneView.pickAt(x, y);
  return hit ? hit.part : -1;
}, at);
const setSlider = (page, value) => page.evaluate((v) => {
  const slider = document.getElementById('v-section');
  slider.value = v;
  slider.dispatchEvent(new Event('input'));
}, value);

// A point of each part of parts.json where a click picks it: the centre of a mesh, the
// origin of a placement frame.
const FRAMES = ['marker.1'];
async function probes(page, paths) {
  const found = {};
  for (const path of paths) {
    const k = await occurrence(page, path);
    const at = FRAMES.includes(path)
      ? await screenOf(page, await page.evaluate((i) => veltraneView.placement(i).translation, k))
      : await centreOf(page, k);
    found[path] = {k, at};
  }
  return found;
}
const PARTS = ['plate.1', 'block.left', 'block.right', 'tower.1/pin.1', 'tower.1/pin.2', 'marker.1'];

test('each page draws its occurrences on the background and says what it left out', async () => {
  for (const [name, document] of Object.entries(documents)) {
    const page = await open(browser, document.page);
    const canvas = await page.locator('#v-canvas').boundingBox();
    const coverage = await page.evaluate(() => veltraneView.coverage());
    assert.ok(coverage > document.coverage, `${name}: ${coverage} of the view drawn`);
    assert.ok(coverage < 0.9, `${name}: ${coverage} of the view drawn`);
    const corner = await pixel(page, {x: canvas.x + 2, y: canvas.y + canvas.height - 3});
    assert.ok(near(corner, BACKGROUND), `${name}: corner ${corner}`);
    assert.match(await page.locator('#v-notes').textContent(), document.notes, name);
    for (const path of document.picks || []) {
      const k = await occurrence(page, path);
      assert.equal(await pickAt(page, await centreOf(page, k)), k, `${name}: ${path} not drawn`);
    }
    assert.deepEqual(page.errors, [], name);
    await page.close();
  }
});

test('absolute positions in the page are those of tree --json', async () => {
  for (const [name, document] of Object.entries(documents)) {
    const tree = JSON.parse(veltrane(...document.args, 'tree', '--json', '--all'));
    const page = await open(browser, document.page);
    const shown = await page.evaluate(() => {
      const all = [];
      for (let k = 1; k < veltraneView.count(); ++k)
        all.push({path: veltraneView.path(k), absolute: veltraneView.placement(k)});
      return all;
    });
    assert.deepEqual(shown, tree.occurrences.map((o) => ({path: o.path, absolute: o.absolute})), name);
    await page.close();
  }
});

// The glTF of a page's scene, unpacked as the page unpacks it: its JSON chunk.
function sceneOf(file) {
  const packed = readFileSync(file, 'utf8').match(/<script [^>]*id="scene">([^<]*)<\/script>/)[1];
  const glb = gunzipSync(Buffer.from(packed, 'base64'));
  return JSON.parse(glb.subarray(20, 20 + glb.readUInt32LE(12)).toString('utf8'));
}

// No browser: the scene that view writes of each STEP file holds one mesh per part with a
// shape, each drawn at the absolute placement that tree --json gives its representation's
// occurrences, in the file's unit (the wheel, an inch file, is 25.4 mm in radius). An
// assembly with a shape of its own (as1's rod assembly, given the rod's solid) is meshed
// without its components.
test('the meshes of STEP parts are drawn where tree --json places them', {skip: !withStep}, () => {
  const as1 = readFileSync(join(STEP_SHARED, 'as1-oc-214.stp'), 'latin1');
  const ownShape = as1.replace("#44 = SHAPE_REPRESENTATION('',(#11,#45,#49,#53),#57);",
    "#44 = SHAPE_REPRESENTATION('',(#11,#45,#49,#53,#759),#57);");
  assert.notEqual(ownShape, as1);
  writeFileSync(join(scratch, 'own-shape.stp'), ownShape, 'latin1');
  const cases = [
    {file: join(STEP_SHARED, 'as1-oc-214.stp'), meshes: ['bolt/shape', 'l-bracket/shape', 'nut/shape', 'plate/shape', 'rod/shape']},
    {file: join(STEP_SHARED, 'dm1-oc-214.stp'), meshes: ['bolt/shape', 'l-bracket/shape', 'nut/shape']},
    {file: join(STEP_SHARED, 'dm1-id-214.stp'), meshes: ['bolt/shape', 'l-bracket/shape', 'nut/shape']},
    {file: join(scratch, 'own-shape.stp'), meshes: ['bolt/shape', 'l-bracket/shape', 'nut/shape', 'plate/shape', 'rod-assembly/shape', 'rod/shape'],
      bounds: {'rod-assembly/shape': [[-5, -5, 0], [5, 5, 200]]}},
    {file: join(STEP_FILES, 'external-geometry.stp'), meshes: ['wheel/shape'],
      bounds: {'wheel/shape': [[-25.4, 0, -25.4], [25.4, 12.7, 25.4]]}},
  ];
  for (const c of cases) {
    const page = join(scratch, 'mesh.html');
    veltrane('-f', c.file, 'view', '--deflection', '0.01', '-o', page);
    const scene = sceneOf(page);
    const tree = JSON.parse(veltrane('-f', c.file, 'tree', '--json', '--all'));
    const names = scene.meshes.map((m) => m.name);
    assert.deepEqual(names.filter((n) => n !== 'placement frame').sort(), c.meshes, c.file);
    const drawn = [];
    for (const child of scene.nodes[0].children) {
      const node = scene.nodes[child];
      const name = names[node.mesh];
      if (name === 'placement frame') continue;
      const occurrence = tree.occurrences[node.extras.occurrence - 1];
      assert.equal(occurrence.representation, name, `${c.file}: node ${child}`);
      const {rotation, translation} = occurrence.absolute;
      const expected = [0, 1, 2, 3].flatMap((col) => [0, 1, 2, 3].map((row) =>
        col === 3 ? (row === 3 ? 1 : translation[row]) : (row === 3 ? 0 : rotation[3 * row + col])));
      node.matrix.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) < 1e-9,
        `${c.file}: ${occurrence.path.join('/')}: matrix ${node.matrix}, not ${expected}`));
      drawn.push(occurrence.path.join('/'));
    }
    assert.deepEqual(drawn.sort(), tree.occurrences.filter((o) => c.meshes.includes(o.representation))
      .map((o) => o.path.join('/')).sort(), c.file);
    for (const [name, [least, most]] of Object.entries(c.bounds || {})) {
      const position = scene.meshes[names.indexOf(name)].primitives[0].attributes.POSITION;
      const {min, max} = scene.accessors[position];
      [...least, ...most].forEach((v, i) => assert.ok(Math.abs([...min, ...max][i] - v) < 1,
        `${name}: bounds ${min} ${max}`));
    }
  }
});

test('picking a part selects, opens and scrolls to its row', async () => {
  for (const path of ['block.left', 'tower.1/pin.2']) {
    const page = await open(browser, documents.parts.page);
    const [{k, at}] = Object.values(await probes(page, [path]));
    assert.equal(await page.locator(`.v-row[data-occ="${k}"]`).count(), path.includes('/') ? 0 : 1);
    assert.equal(await pickAt(page, at), k, `${path}: nothing in front of its centre`);
    await page.mouse.click(at.x, at.y);
    assert.equal(await page.evaluate(() => veltraneView.selected()), k, path);
    const row = page.locator('.v-row.v-selected');
    assert.equal(await row.getAttribute('data-occ'), String(k), path);
    assert.match(await row.textContent(), new RegExp(`\\(${path.split('/').pop()}\\)`));
    const box = await row.boundingBox(), tree = await page.locator('#v-tree').boundingBox();
    assert.ok(box.y >= tree.y && box.y + box.height <= tree.y + tree.height, `${path}: row in view`);
    assert.ok(near(await pixel(page, at), HIGHLIGHT), `${path}: drawn in the highlight`);
    await page.waitForFunction((id) => document.getElementById('v-answers').dataset.object === id,
      path.split('/').pop());
    await page.close();
  }
});

test('selecting a row turns its subtree, and nothing else, to the highlight', async () => {
  const page = await open(browser, documents.parts.page);
  const parts = await probes(page, PARTS);
  for (const [path, {k, at}] of Object.entries(parts)) {
    assert.equal(await pickAt(page, at), k, `${path}: nothing in front of it`);
    assert.ok(!near(await pixel(page, at), HIGHLIGHT), `${path}: not lit before`);
  }
  for (const [row, lit] of [['tower.1', ['tower.1/pin.1', 'tower.1/pin.2']],
    ['block.left', ['block.left']], ['', PARTS]]) {
    await page.click(`.v-row[data-occ="${await occurrence(page, row)}"] .v-label`);
    for (const [path, {at}] of Object.entries(parts)) {
      const colour = await pixel(page, at);
      assert.equal(near(colour, HIGHLIGHT), lit.includes(path), `row "${row}": ${path} is ${colour}`);
      assert.ok(!near(colour, BACKGROUND), `row "${row}": ${path} still drawn`);
    }
  }
  await page.close();
});

test('the eye hides a subtree and isolate shows one alone', async () => {
  const page = await open(browser, documents.parts.page);
  const parts = await probes(page, PARTS);
  const before = {};
  for (const [path, {at}] of Object.entries(parts)) before[path] = await pixel(page, at);
  const drawn = async (path) => (await pickAt(page, parts[path].at)) === parts[path].k;
  const eye = async (path) => page.click(`.v-row[data-occ="${await occurrence(page, path)}"] .v-eye`);

  await eye('tower.1');
  for (const path of PARTS) assert.equal(await drawn(path), !path.startsWith('tower.1/'), path);
  for (const path of ['tower.1/pin.1', 'tower.1/pin.2'])
    assert.ok(!near(await pixel(page, parts[path].at), before[path]), `${path} hidden`);
  await eye('tower.1');
  for (const path of PARTS) assert.deepEqual(await pixel(page, parts[path].at), before[path], path);

  await page.click(`.v-row[data-occ="${parts['block.left'].k}"] .v-label`);
  await page.click('#v-isolate');
  for (const path of PARTS) {
    const colour = await pixel(page, parts[path].at);
    assert.equal(near(colour, BACKGROUND), path !== 'block.left', `isolated: ${path} is ${colour}`);
  }
  await page.click('#v-show-all');
  for (const path of PARTS) assert.equal(await drawn(path), true, `shown again: ${path}`);
  await page.close();
});

test('search finds occurrences by id and by name, and a hit selects', async () => {
  const page = await open(browser, documents.parts.page);
  const cases = [
    // The instances' names and their reference's id, and the representation instances'
    // ids below them.
    ['pin', ['tower.1/pin.1', 'tower.1/pin.1/pin.shape.1', 'tower.1/pin.2',
      'tower.1/pin.2/pin.shape.1']],
    ['BLOCK.RIGHT', ['block.right']],  // an id, in any case
    ['Marker.1', ['marker.1']],  // a name
    ['plate shape', ['plate.1/plate.shape.1']],  // a representation's name
    ['no such thing', []],
  ];
  for (const [query, paths] of cases) {
    await page.fill('#v-search', query);
    await page.waitForFunction(() => !document.getElementById('v-hits').hidden);
    await page.waitForTimeout(200);
    const hits = await page.$$eval('#v-hits .v-hit', (all) =>
      all.map((hit) => veltraneView.path(Number(hit.dataset.occ)).join('/')));
    assert.deepEqual(hits, paths, query);
  }
  await page.fill('#v-search', 'pin');
  await page.waitForTimeout(200);
  await page.click('#v-hits .v-hit >> nth=2');
  const k = await occurrence(page, 'tower.1/pin.2');
  assert.equal(await page.evaluate(() => veltraneView.selected()), k);
  assert.equal(await page.locator('.v-row.v-selected').getAttribute('data-occ'), String(k));
  await page.close();
});

test('the section plane cuts away what lies beyond it', async () => {
  const page = await open(browser, documents.parts.page);
  const parts = await probes(page, ['block.left', 'block.right']);
  const before = await pixel(page, parts['block.right'].at);
  await page.selectOption('#v-section-axis', '0');
  const at = Number((await page.locator('#v-section-at').textContent()).match(/x ≤ ([-\d.e]+) mm/)[1]);
  assert.ok(at > 60 && at < 140, `the plane at x = ${at}, between the blocks`);
  assert.equal(await pickAt(page, parts['block.left'].at), parts['block.left'].k);
  assert.ok(near(await pixel(page, parts['block.right'].at), BACKGROUND), 'block.right cut away');
  assert.notEqual(await pickAt(page, parts['block.right'].at), parts['block.right'].k);
  // Past the right block, it is drawn again.
  await setSlider(page, 1000);
  assert.deepEqual(await pixel(page, parts['block.right'].at), before);
  await page.selectOption('#v-section-axis', '');
  assert.deepEqual(await pixel(page, parts['block.right'].at), before);
  await page.close();
});

test('the distance between two picked points is told in the document\'s unit', async () => {
  const page = await open(browser, documents.parts.page);
  await page.check('#v-measure');
  // The centres of the blocks' tops (they stand at z 10 to 50).
  const points = [[40, 50, 50], [160, 50, 50]];
  for (const point of points) {
    const at = await screenOf(page, point);
    await page.mouse.click(at.x, at.y);
  }
  const measured = await page.evaluate(() => veltraneView.measured());
  assert.equal(measured.length, 2);
  measured.forEach((p, i) => assert.ok(p.every((v, j) => Math.abs(v - points[i][j]) < 1),
    `picked ${p}, near ${points[i]}`));
  const distance = Number(await page.locator('#v-distance').getAttribute('data-distance'));
  assert.ok(Math.abs(distance - 120) < 1.5, `distance ${distance}`);
  assert.match(await page.locator('#v-distance').textContent(), /^distance 1[12]\d(\.\d+)? mm$/);
  // Measuring picks points, not parts.
  assert.equal(await page.evaluate(() => veltraneView.selected()), -1);
  await page.close();
});

test('the tree shows a few hundred rows of however many occurrences', async () => {
  const page = await open(browser, documents.wide.page);
  const shown = 200;  // the children that a row opens to at once
  assert.equal(await page.evaluate(() => veltraneView.count()), WIDE + 1);
  assert.equal(await page.evaluate(() => veltraneView.rows()), 1 + shown);
  assert.equal(await page.locator('.v-more-children').textContent(), `\u25be ${WIDE - shown} more`);
  // An occurrence far down the list, picked in the view, is shown with its neighbours.
  const k = await occurrence(page, 'leaf.900');
  await page.evaluate((i) => veltraneView.select(i), k);
  assert.equal(await page.locator('.v-row.v-selected').getAttribute('data-occ'), String(k));
  const rows = await page.evaluate(() => veltraneView.rows());
  assert.ok(rows <= 1 + 2 * shown, `${rows} rows`);
  // Search lists the first hits and counts the rest.
  await page.fill('#v-search', 'leaf');
  await page.waitForFunction(() => document.querySelectorAll('#v-hits .v-hit').length > 0);
  assert.equal(await page.locator('#v-hits .v-hit').count(), 200);
  assert.match(await page.locator('#v-hits .v-more').textContent(), new RegExp(`^and ${WIDE - 200} more`));
  await page.close();
});
