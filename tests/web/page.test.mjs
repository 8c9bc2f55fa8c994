// The browser page (build-web/quarven.html) in headless Chromium, opened
// from disk, against the console program run on the same problems: the
// page's figures, and its data files and result files byte for byte.
//
//   QUARVEN_PAGE   the built page (default build-web/quarven.html)
//   QUARVEN_BUILD  the native build with quarven and quarven-batch (default build)
//   QUARVEN_SCREENSHOT  where to save a picture of the page after an envelope
//                       analysis (make web-screenshot: docs/web.png)
//   QUARVEN_RANDOM_PROBLEMS  how many random problems (default 24)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = path.resolve(process.env.QUARVEN_PAGE || path.join(root, 'build-web/quarven.html'));
const buildDir = path.resolve(process.env.QUARVEN_BUILD || path.join(root, 'build'));
const quarven = path.join(buildDir, 'quarven');
const batch = path.join(buildDir, 'quarven-batch');
const examples = path.join(root, 'examples');
const randomCount = Number(process.env.QUARVEN_RANDOM_PROBLEMS || 24);

// Debian's Chromium, never a browser of the tool's own.
const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let context;
let profile;
const browserErrors = [];

before(async () => {
  for (const file of [pagePath, quarven, batch]) assert.ok(fs.existsSync(file), `${file} is not built`);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarven-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.QUARVEN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    acceptDownloads: true,
    viewport: { width: 1280, height: 900 },
  });
  // Nothing but the page itself may be loaded: no network at all.
  await context.route(/^(?!file:|data:|blob:)/, route => {
    browserErrors.push(`request to ${route.request().url()}`);
    return route.abort();
  });
});

after(async () => {
  if (context) await context.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

async function openPage(width = 1280) {
  const page = await context.newPage();
  await page.setViewportSize({ width, height: 900 });
  page.on('pageerror', error => browserErrors.push(`page error: ${error.message}`));
  page.on('console', message => {
    if (message.type() === 'error' || message.type() === 'warning') {
      browserErrors.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  const started = Date.now();
  await page.goto(pathToFileURL(pagePath).href);
  await settled(page);
  page.loadMs = Date.now() - started;
  page.firstResultMs = Number(await page.$eval('body', b => b.dataset.firstResultMs));
  return page;
}

function noBrowserErrors() {
  assert.deepEqual(browserErrors, [], 'the browser reported errors');
}

// Waits until the results follow the inputs again (or say why they cannot).
async function settled(page) {
  await page.waitForFunction(() => {
    const state = document.getElementById('status').dataset.state;
    return state !== 'stale' && state !== 'pending';
  }, null, { timeout: 20000 });
  return page.$eval('#status', s => s.dataset.state);
}

// Sets every field of `fields` as if typed, then lets the page analyse.
async function fill(page, fields) {
  await page.evaluate(values => {
    const form = document.getElementById('problem');
    for (const [name, value] of Object.entries(values)) {
      const field = form.elements[name];
      if (field instanceof RadioNodeList) {
        for (const radio of field) radio.checked = radio.value === value;
      } else if (field.type === 'checkbox') {
        field.checked = value === 'yes';
      } else {
        field.value = value;
      }
    }
    form.dispatchEvent(new Event('input', { bubbles: true }));
  }, fields);
  return settled(page);
}

async function results(page) {
  return page.evaluate(() => {
    const figure = node => node && { shown: node.textContent, exact: node.dataset.exact };
    const all = selector => [...document.querySelectorAll(selector)];
    return {
      state: document.getElementById('status').dataset.state,
      status: document.getElementById('status').textContent,
      loadFactor: figure(document.getElementById('load-factor')),
      criticalPly: document.getElementById('critical-ply')?.textContent,
      failureMode: document.getElementById('failure-mode')?.textContent,
      failureLoads: all('#failure-loads tbody td').map(figure),
      axisFactors: all('#axis-factors tbody td').map(figure),
      stressRows: all('#stress-table tbody tr').map(row => [...row.cells].map(c => c.textContent)),
      plies: all('#ply-table tbody tr').map(row => [...row.cells].map(c => c.textContent)),
      picture: document.querySelector('#picture svg')?.outerHTML.length || 0,
      answerEnabled: !document.getElementById('download-answer').disabled,
      envelopeEnabled: !document.getElementById('download-envelope').disabled,
      ms: Number(document.getElementById('timing').dataset.ms),
    };
  });
}

async function downloaded(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(file) };
}

async function saveDataFiles(page) {
  const saved = {};
  for (const kind of ['PROPERTY', 'FSTRS.DAT', 'LAMINATE']) {
    const file = await downloaded(page, `button[data-save="${kind}"]`);
    assert.equal(file.name, kind);
    saved[kind] = file.bytes;
  }
  return saved;
}

// The console program in a fresh folder holding the data files, its answers
// scripted: every data file read and confirmed.
function runConsole(dataFiles, problem) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarven-console-'));
  try {
    for (const [name, bytes] of Object.entries(dataFiles)) fs.writeFileSync(path.join(folder, name), bytes);
    const envelope = problem.analysis === 'envelope';
    const loads = envelope ? `${problem.first}\n${problem.second}\n`
                           : ['nxx', 'nyy', 'nxy', 'mxx', 'myy', 'mxy'].map(k => problem[k]).join(' ') + '\nS\n';
    const input = (envelope ? '2\n' : '1\n') + 'S\nS\n' + 'S\nS\n' + 'S\nS\n' + loads +
                  `${problem.stress_free}\n${problem.service}\n${problem.moisture}\nS\n` + `${problem.criterion}\n\n`;
    const run = spawnSync(quarven, [], { cwd: folder, input, timeout: 20000 });
    assert.equal(run.status, 0, `console program: ${run.stderr}`);
    const read = name => (fs.existsSync(path.join(folder, name)) ? fs.readFileSync(path.join(folder, name)) : null);
    return { output: run.stdout.toString('latin1'), answer: read('Answer.txt'), envelope: read('Envelop.txt') };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// quarven-batch on the same problem: the shortest decimals of every result.
function runBatch(dataFiles, problem) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarven-batch-'));
  try {
    for (const name of ['PROPERTY', 'FSTRS.DAT']) fs.writeFileSync(path.join(folder, name), dataFiles[name]);
    const criteria = { 1: 'max-stress', 2: 'tsai-hill', 3: 'tsai-wu' };
    const names = ['Nxx', 'Nyy', 'Nxy', 'Mxx', 'Myy', 'Mxy'];
    const envelope = problem.analysis === 'envelope';
    const header = ['layup', 'criterion', ...names, 'stress_free_temperature', 'service_temperature', 'moisture', 'envelope'];
    const row = [`"${problem.layup}"`, criteria[problem.criterion],
                 ...names.map(n => (envelope ? '0' : problem[n.toLowerCase()])),
                 problem.stress_free, problem.service, problem.moisture,
                 envelope ? `${names[problem.first - 1]}-${names[problem.second - 1]}` : ''];
    fs.writeFileSync(path.join(folder, 'table.csv'), header.join(',') + '\n' + row.join(',') + '\n');
    const run = spawnSync(batch, ['--envelopes', folder, 'table.csv'], { cwd: folder, timeout: 20000 });
    const lines = run.stdout.toString().trim().split(/\r?\n/);
    assert.equal(lines.length, 2, `quarven-batch: ${run.stdout}${run.stderr}`);
    const columns = lines[0].split(',');
    const values = lines[1].split(',').slice(-columns.length + header.length);
    const out = {};
    columns.slice(header.length).forEach((name, i) => { out[name] = values[i]; });
    return out;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A figure shown to seven digits agrees with the console's few printed ones.
function agrees(shown, printed) {
  const value = Number(printed);
  if (value === 0) return Math.abs(Number(shown)) < 1e-30 || Number(shown) === 0;
  const exponent = Number(printed.split('E')[1]);
  const digits = printed.split('E')[0].replace(/^-?0\./, '').length;
  const unit = 10 ** (exponent - digits);
  return Math.abs(Number(shown) - value) <= 0.5 * unit * (1 + 1e-6) + Math.abs(value) * 1e-6;
}

// The page against the console program and quarven-batch on one problem.
async function checkAgainstConsole(page, problem) {
  const state = await fill(page, problem);
  const r = await results(page);
  assert.equal(state, 'current', r.status);
  const dataFiles = await saveDataFiles(page);
  const run = runConsole(dataFiles, problem);
  const exact = runBatch(dataFiles, problem);
  if (problem.analysis === 'envelope') {
    if (run.envelope === null) {
      assert.match(run.output, /LO SIENTO/);
      assert.match(r.status, /fails under the temperature and moisture change alone/);
      assert.equal(r.envelopeEnabled, false);
      assert.equal(exact.status, 'fails without load');
      return 'fails without load';
    }
    const file = await downloaded(page, '#download-envelope');
    assert.equal(file.name, 'Envelop.txt');
    assert.ok(file.bytes.equals(run.envelope), 'Envelop.txt differs from the console program\'s');
    assert.deepEqual(r.axisFactors.map(f => f.exact),
                     [exact.first_plus, exact.first_minus, exact.second_plus, exact.second_minus]);
    assert.ok(r.picture > 1000, 'no envelope picture');
    assert.equal(r.answerEnabled, false);
    return 'envelope';
  }
  if (run.answer === null) {
    assert.match(run.output, /LO SIENTO/);
    assert.match(r.status, /fails under the temperature and moisture change alone/);
    assert.equal(r.answerEnabled, false);
    assert.equal(exact.status, 'fails without load');
    return 'fails without load';
  }
  const file = await downloaded(page, '#download-answer');
  assert.equal(file.name, 'Answer.txt');
  assert.ok(file.bytes.equals(run.answer), 'Answer.txt differs from the console program\'s');
  if (exact.status === 'no failure') {
    assert.match(r.status, /No ply fails/);
    return 'no failure';
  }
  // Every bit of the figures, and the digits the console prints of them.
  assert.equal(r.loadFactor.exact, exact.load_factor);
  assert.equal(r.criticalPly, exact.critical_ply);
  assert.equal(r.failureMode, exact.failure_mode || 'none named: Tsai-Hill and Tsai-Wu name no mode');
  assert.deepEqual(r.failureLoads.map(f => f.exact),
                   ['Nxx_fail', 'Nyy_fail', 'Nxy_fail', 'Mxx_fail', 'Myy_fail', 'Mxy_fail'].map(k => exact[k]));
  const answer = run.answer.toString('latin1');
  const factor = answer.match(/SE INCREMENTARAN EN UN FACTOR DE\s+(\S+)/)[1];
  assert.ok(agrees(r.loadFactor.shown, factor), `${r.loadFactor.shown} against the report's ${factor}`);
  assert.equal(Number(answer.match(/LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO\s*(\d+)/)[1]), Number(r.criticalPly));
  assert.match(run.output, new RegExp(`LA LAMINA NO\\s+${r.criticalPly} FALLARIA`));
  // The stresses in fibre axes at failure, as the report lists them: z and
  // the three stresses of each ply's bottom face, then of its top face.
  const block = answer.slice(answer.lastIndexOf('SIG11'));
  const printed = [...block.matchAll(/^\s+(\S+E[+-]\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$/gm)];
  assert.equal(r.stressRows.length, printed.length, 'one row per ply face');
  printed.forEach((line, i) => {
    const row = r.stressRows[i];
    for (let c = 0; c < 4; ++c) {
      assert.ok(agrees(row[2 + c], line[1 + c]), `ply face ${i + 1}: ${row[2 + c]} against ${line[1 + c]}`);
    }
  });
  assert.ok(r.picture > 1000, 'no stress picture');
  return 'failure';
}

// ---- random problems --------------------------------------------------

function random(seed) {
  let state = BigInt(seed);
  const next = () => {
    state ^= (state << 13n) & 0xffffffffffffffffn;
    state ^= state >> 7n;
    state ^= (state << 17n) & 0xffffffffffffffffn;
    return Number(state & 0xfffffffn) / 0x10000000;
  };
  next.int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  next.pick = list => list[next.int(0, list.length - 1)];
  // Six significant digits at most, so that the data files (seven digits)
  // hold exactly the floats the fields give.
  next.real = (lo, hi, digits = 4) => {
    const text = Number((lo + next() * (hi - lo)).toPrecision(digits)).toString();
    return next() < 0.15 ? Number(text).toExponential().toUpperCase() : text;
  };
  return next;
}

// A laminate code of 1 to 60 plies in the notations of the laminate code.
function randomLayup(r, materials) {
  const angle = () => r.pick(['0', '90', '45', '-45', '30', '-30', '15', '60', '22.5', '-67.5', '10']);
  const material = () => (materials > 1 && r() < 0.3 ? `:${r.int(1, materials)}` : '');
  const piece = budget => {
    const kind = r();
    if (kind < 0.2 && budget >= 2) return { text: `±${r.pick(['15', '30', '45', '60'])}${material()}`, plies: 2 };
    if (kind < 0.35 && budget >= 2) {
      const k = r.int(2, Math.min(3, budget));
      return { text: `${angle()}${material()}_${k}`, plies: k };
    }
    if (kind < 0.45 && budget >= 4) {
      const inner = [angle(), angle()];
      const k = r.int(2, Math.min(3, Math.floor(budget / 2)));
      return { text: `(${inner.join('/')})_${k}`, plies: 2 * k };
    }
    return { text: angle() + material(), plies: 1 };
  };
  const mirror = r() < 0.5;
  const limit = mirror ? 30 : 60;
  const target = r() < 0.25 ? limit : r.int(1, Math.min(limit, 12));
  const pieces = [];
  let plies = 0;
  while (plies < target) {
    const p = piece(target - plies);
    pieces.push(p.text);
    plies += p.plies;
  }
  return mirror ? `[${pieces.join('/')}]s` : pieces.join('/');
}

function randomProblem(seed) {
  const r = random(seed);
  const materials = r.int(1, r() < 0.7 ? 2 : 5);
  const p = { materials: String(materials) };
  for (let m = 1; m <= materials; ++m) {
    Object.assign(p, {
      [`e11_${m}`]: r.real(40000, 250000), [`e22_${m}`]: r.real(5000, 15000), [`nu12_${m}`]: r.real(0.2, 0.35, 3),
      [`g12_${m}`]: r.real(3000, 8000), [`alpha11_${m}`]: r.real(-1e-6, 1e-6, 3), [`alpha22_${m}`]: r.real(1e-5, 4e-5, 3),
      [`beta11_${m}`]: r.real(0, 1e-3, 3), [`beta22_${m}`]: r.real(1e-3, 1e-2, 3), [`thickness_${m}`]: r.real(0.1, 0.3, 3),
      [`sig11t_${m}`]: r.real(800, 2500), [`sig11c_${m}`]: r.real(600, 2000), [`sig22t_${m}`]: r.real(20, 80, 3),
      [`sig22c_${m}`]: r.real(100, 300, 3), [`sig12_${m}`]: r.real(40, 120, 3),
    });
  }
  p.layup = randomLayup(r, materials);
  p.analysis = r() < 0.5 ? 'loads' : 'envelope';
  for (const k of ['nxx', 'nyy', 'nxy', 'mxx', 'myy', 'mxy']) p[k] = r() < 0.5 ? '0' : r.real(-2, 2, 3);
  if (['nxx', 'nyy', 'nxy', 'mxx', 'myy', 'mxy'].every(k => Number(p[k]) === 0)) p.nxx = '1';
  p.first = String(r.int(1, 6));
  do p.second = String(r.int(1, 6)); while (p.second === p.first);
  p.stress_free = r.real(20, 180, 3);
  p.service = r.real(-40, 100, 3);
  p.moisture = r.real(0, 1.5, 2);
  p.criterion = String(r.int(1, 3));
  return p;
}

// ---- the tests --------------------------------------------------------

describe('the page opened from disk', () => {
  test('opens on the example problem and shows its result at once', async () => {
    const page = await openPage();
    const r = await results(page);
    console.log(`# page load to first result: ${page.firstResultMs} ms in the page, ${page.loadMs} ms from the test`);
    assert.equal(r.state, 'current');
    assert.equal(r.loadFactor.shown, '326.6989');
    assert.equal(r.criticalPly, '4');
    assert.equal(r.plies.length, 8);
    assert.deepEqual(r.plies.map(row => row[2]), ['0', '45', '-45', '90', '90', '-45', '45', '0']);
    const html = fs.readFileSync(pagePath, 'latin1');
    assert.doesNotMatch(html, /<script[^>]+src=|<link[^>]+href=|@import|url\(http/i, 'the page loads nothing else');
    // What it saves are the example files, byte for byte.
    const saved = await saveDataFiles(page);
    for (const [name, bytes] of Object.entries(saved)) {
      assert.ok(bytes.equals(fs.readFileSync(path.join(examples, name))), `${name} differs from examples/`);
    }
    await page.close();
    noBrowserErrors();
  });

  test('the example under both analyses and the three criteria, against the console program', async () => {
    const page = await openPage();
    const example = await page.evaluate(() => JSON.parse(Module.ccall('quarven_opening_form', 'string', [], [])));
    const outcomes = [];
    for (const analysis of ['loads', 'envelope']) {
      for (const criterion of ['1', '2', '3']) {
        outcomes.push(await checkAgainstConsole(page, { ...example, analysis, criterion }));
      }
    }
    assert.deepEqual(outcomes, ['failure', 'failure', 'failure', 'envelope', 'envelope', 'envelope']);
    await page.close();
    noBrowserErrors();
  });

  test(`${randomCount} random problems against the console program and quarven-batch`, async () => {
    const page = await openPage();
    const seen = {};
    for (let i = 0; i < randomCount; ++i) {
      const problem = randomProblem(1000 + i);
      try {
        const outcome = await checkAgainstConsole(page, problem);
        seen[outcome] = (seen[outcome] || 0) + 1;
      } catch (error) {
        error.message = `problem ${i} ${JSON.stringify(problem)}: ${error.message}`;
        throw error;
      }
    }
    console.log(`# random outcomes: ${JSON.stringify(seen)}`);
    assert.ok(seen.failure && seen.envelope, 'both analyses met');
    await page.close();
    noBrowserErrors();
  });

  test('each unit load alone and each column of the result tables, against the console program', async () => {
    const page = await openPage();
    const example = await page.evaluate(() => JSON.parse(Module.ccall('quarven_opening_form', 'string', [], [])));
    // An unmirrored, unbalanced laminate: each load alone fails it differently.
    const base = { ...example, layup: '0/30/-60/90/15', stress_free: '130', service: '-10', moisture: '0.7', criterion: '1' };
    const loads = ['nxx', 'nyy', 'nxy', 'mxx', 'myy', 'mxy'];
    const factors = new Set();
    for (const [i, load] of loads.entries()) {
      const problem = { ...base, analysis: 'loads' };
      for (const k of loads) problem[k] = '0';
      problem[load] = i % 2 ? '-1' : '1';
      assert.equal(await checkAgainstConsole(page, problem), 'failure', load);
      const r = await results(page);
      r.failureLoads.forEach((f, j) => assert.equal(Number(f.exact) !== 0, j === i, `${load}: column ${j + 1}`));
      factors.add(r.loadFactor.exact);
      // The stress table: each ply's bottom face, then its top face, up through the thickness.
      assert.equal(r.stressRows.length, 10);
      r.stressRows.forEach((row, k) => {
        assert.equal(row[1], k % 2 ? 'top' : 'bottom', `row ${k + 1}`);
        if (k > 0) assert.ok(Number(row[2]) >= Number(r.stressRows[k - 1][2]), `z of row ${k + 1}`);
      });
    }
    assert.equal(factors.size, 6, 'each load alone gives its own factor');
    assert.deepEqual(await page.$$eval('#failure-loads thead th', cells => cells.map(c => c.textContent)),
                     ['Nxx', 'Nyy', 'Nxy', 'Mxx', 'Myy', 'Mxy']);
    // An envelope: the four axis factors, under the names of their axes.
    assert.equal(await checkAgainstConsole(page, { ...base, analysis: 'envelope', first: '3', second: '5' }), 'envelope');
    assert.deepEqual(await page.$$eval('#axis-factors thead th', cells => cells.map(c => c.textContent)),
                     ['Nxy +', 'Nxy −', 'Myy +', 'Myy −']);
    assert.equal(new Set((await results(page)).axisFactors.map(f => f.exact)).size, 4);
    await page.close();
    noBrowserErrors();
  });

  test('the last-ply check: the events table and picture, against quarven-batch', async () => {
    const page = await openPage();
    await fill(page, { last_ply: 'yes', criterion: '1' });
    const shown = await page.evaluate(() => ({
      factor: document.getElementById('last-ply-factor')?.dataset.exact,
      rows: document.querySelectorAll('#events-table tbody tr').length,
      picture: !!document.querySelector('#events-picture svg'),
      heads: [...document.querySelectorAll('#events-table thead th')].map(c => c.textContent),
      first: [...document.querySelectorAll('#events-table tbody tr:first-child > *')].map(c => c.textContent),
      xName: document.querySelector('#events-picture svg #x-label')?.textContent,
    }));
    // Each event's mode and, apart, its discount; the picture draws ex.
    assert.deepEqual(shown.heads.slice(5, 8), ['Mode', 'Discount', 'Collapse']);
    assert.deepEqual(shown.first.slice(5, 7), ['MATRIX', 'matrix']);
    assert.equal(shown.xName, 'ex');
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarven-batch-'));
    try {
      for (const name of ['PROPERTY', 'FSTRS.DAT']) fs.copyFileSync(path.join(examples, name), path.join(folder, name));
      fs.writeFileSync(path.join(folder, 'table.csv'),
                       'layup,criterion,Nxx,stress_free_temperature,service_temperature,moisture,analysis\n' +
                       '[0/±45/90]s,max-stress,1,120,21,0.5,last-ply\n');
      const run = spawnSync(batch, ['table.csv'], { cwd: folder, timeout: 20000 });
      const [header, row] = run.stdout.toString().trim().split(/\r?\n/).map(line => line.split(','));
      const cell = name => row[header.indexOf(name)];
      assert.equal(shown.factor, cell('last_ply_factor'));
      assert.equal(shown.rows, 2 * Number(cell('events')));
      assert.ok(shown.picture, 'the load-strain picture');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    await page.close();
    noBrowserErrors();
  });

  test('plate buckling beside the strength checks, against quarven-batch', async () => {
    const page = await openPage();
    await fill(page, { nxx: '-1', plate_a: '500', plate_b: '125', buckling: 'ritz' });
    const shown = await page.evaluate(() => ({
      factor: document.getElementById('buckling-factor')?.dataset.exact,
      waves: document.getElementById('buckling-half-waves')?.textContent,
      method: document.getElementById('buckling-method')?.textContent,
    }));
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarven-batch-'));
    try {
      for (const name of ['PROPERTY', 'FSTRS.DAT']) fs.copyFileSync(path.join(examples, name), path.join(folder, name));
      fs.writeFileSync(path.join(folder, 'table.csv'),
                       'layup,criterion,Nxx,stress_free_temperature,service_temperature,moisture,plate_a,plate_b,buckling\n' +
                       '[0/±45/90]s,tsai-wu,-1,120,21,0.5,500,125,ritz\n');
      const run = spawnSync(batch, ['table.csv'], { cwd: folder, timeout: 20000 });
      const [header, row] = run.stdout.toString().trim().split(/\r?\n/).map(line => line.split(','));
      const cell = name => row[header.indexOf(name)];
      assert.equal(shown.factor, cell('buckling_factor'));
      assert.equal(shown.waves, cell('buckling_m') + ', ' + cell('buckling_n'));
      assert.equal(shown.method, 'ritz');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    // A side without the other is marked beside its field.
    await fill(page, { plate_b: '' });
    assert.match(await page.textContent('#fault-plate_b'), /missing/);
    await page.close();
    noBrowserErrors();
  });

  test('a 60-ply envelope is analysed well within 100 ms', async () => {
    const page = await openPage();
    await fill(page, { layup: '[0/±45/90/0]_6s', analysis: 'envelope', first: '1', second: '3', criterion: '3' });
    const times = [];
    for (const criterion of ['1', '2', '3', '1', '2', '3']) {
      await fill(page, { criterion });
      const r = await results(page);
      assert.equal(r.state, 'current');
      assert.equal(r.plies.length, 60);
      times.push(r.ms);
    }
    times.sort((a, b) => a - b);
    console.log(`# 60-ply envelope in the page: median ${times[3].toFixed(1)} ms, slowest ${times[5].toFixed(1)} ms`);
    assert.ok(times[3] < 100, `median ${times[3]} ms`);
    await page.close();
    noBrowserErrors();
  });

  test('bad input is marked beside its field and no result is current', async () => {
    const page = await openPage();
    const cases = [
      ['e11_1', '18100O', 'not a number'],
      ['thickness_1', '0', 'must be positive'],
      ['sig22t_1', '-40', 'must be positive'],
      ['layup', '[0/90', "'[' without ']' at character 1"],
      ['layup', '0/45:2', 'material 2 at character 6, but the material table has 1'],
      ['moisture', '-1', 'must not be negative'],
      ['service', '', 'empty: enter a number'],
      ['nxx', '0', 'at least one unit load must differ from zero'],
    ];
    for (const [field, value, message] of cases) {
      const good = await page.inputValue(`#${field}`);
      assert.equal(await fill(page, { [field]: value }), 'invalid', `${field}=${value}`);
      assert.equal(await page.textContent(`#fault-${field}`), message);
      assert.equal(await page.getAttribute(`#${field}`, 'aria-invalid'), 'true');
      const r = await results(page);
      assert.match(r.status, /^Out of date/);
      assert.equal(r.answerEnabled || r.envelopeEnabled, false, 'a download of an out-of-date result');
      assert.equal(await page.$eval('#results-body', b => b.classList.contains('stale')), true);
      assert.equal(await fill(page, { [field]: good }), 'current');
      assert.equal(await page.textContent(`#fault-${field}`), '');
    }
    // Typing marks the result out of date at once, before the pause ends.
    await page.focus('#nyy');
    await page.keyboard.type('1');
    assert.equal(await page.$eval('#status', s => s.dataset.state), 'stale');
    assert.equal(await settled(page), 'current');
    await page.close();
    noBrowserErrors();
  });

  test('data files open through the picker and by drag and drop; foreign ones are refused', async () => {
    const page = await openPage();
    const property = fs.readFileSync(path.join(examples, 'PROPERTY'), 'latin1').replace('181000.0  ', '150000.0  ');
    await page.setInputFiles('#open-PROPERTY', { name: 'PROPERTY', mimeType: 'text/plain', buffer: Buffer.from(property) });
    await settled(page);
    assert.equal(await page.inputValue('#e11_1'), '150000');
    const drop = async (selector, name, text) => {
      await page.evaluate(([selector, name, text]) => {
        const data = new DataTransfer();
        data.items.add(new File([text], name));
        const target = document.querySelector(selector);
        target.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: data }));
        target.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));
      }, [selector, name, text]);
    };
    // On its section under any name; elsewhere by its name.
    await drop('#laminate-section', 'my laminate.txt', 'N\r\n3\r\n1 0\r\n1 90\r\n1 0\r\n');
    await page.waitForFunction(() => document.getElementById('layup').value === '0/90/0');
    assert.equal(await settled(page), 'current');
    assert.equal((await results(page)).plies.length, 3);
    await drop('header', 'FSTRS.DAT', '2\r\n1 2 3 4 5\r\n1 2 3 4 5\r\n');
    await page.waitForFunction(() => document.getElementById('message-FSTRS.DAT').textContent !== '');
    assert.match(await page.textContent('[id="message-FSTRS.DAT"]'),
                 /not taken: FSTRS.DAT holds the strengths of 2 materials; the material table has 1/);
    assert.equal(await page.inputValue('#sig11t_1'), '1500');
    await page.close();
    noBrowserErrors();
  });

  test('a published material fills a column of the tables, as quarven-batch takes it by name', async () => {
    const page = await openPage();
    const options = await page.$$eval('#shipped option', list => list.map(o => o.value));
    assert.ok(options.includes('T300-5208') && options.includes('E-glass-LY556'), options.join(' '));
    const take = async (name, into) => {
      await page.selectOption('#shipped-into', into);
      await page.selectOption('#shipped', name);
      return settled(page);
    };
    // Into material 1 of the example: its laminate under the example's
    // loads gives quarven-batch's factor for the same material by name.
    assert.equal(await take('T300-5208', '1'), 'current');
    assert.equal(await page.inputValue('#e11_1'), '181000');
    assert.equal(await page.inputValue('#beta22_1'), '0');
    assert.equal(await page.textContent('#message-PROPERTY'), 'Material 1: T300-5208 in MPa mm (loads in N/mm).');
    const factor = await page.$eval('#load-factor', node => node.dataset.exact);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarven-batch-'));
    try {
      for (const name of ['PROPERTY', 'FSTRS.DAT']) fs.copyFileSync(path.join(examples, name), path.join(folder, name));
      fs.writeFileSync(path.join(folder, 'table.csv'),
                       'layup,criterion,Nxx,stress_free_temperature,service_temperature,moisture\n' +
                       '[0/±45/90]s:T300-5208,tsai-wu,1,120,21,0.5\n');
      const run = spawnSync(batch, ['table.csv'], { cwd: folder, timeout: 20000 });
      const [header, row] = run.stdout.toString().trim().split(/\r?\n/).map(line => line.split(','));
      assert.equal(factor, row[header.indexOf('load_factor')]);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    // Into material 3: the table grows; what the source leaves out is empty and said.
    await take('E-glass-MY750', '3');
    assert.equal(await page.inputValue('#materials'), '3');
    assert.equal(await page.inputValue('#e11_3'), '45600');
    assert.equal(await page.inputValue('#thickness_3'), '');
    assert.match(await page.textContent('#message-PROPERTY'), /its source gives no ply_thickness: type yours/);
    await page.close();
    noBrowserErrors();
  });

  test('usable with the keyboard alone and legible at 800 pixels', async () => {
    const page = await openPage(800);
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `the page is ${overflow} px wider than the window`);
    // Tab to the envelope choice, pick it with the arrow key, run, download.
    let focused = '';
    for (let i = 0; i < 200 && focused !== 'analysis:loads'; ++i) {
      await page.keyboard.press('Tab');
      focused = await page.evaluate(() => `${document.activeElement.name}:${document.activeElement.value}`);
    }
    assert.equal(focused, 'analysis:loads');
    await page.keyboard.press('ArrowRight');
    assert.equal(await settled(page), 'current');
    assert.equal(await page.isVisible('#envelope-fields'), true);
    await page.focus('#download-envelope');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    assert.equal(download.suggestedFilename(), 'Envelop.txt');
    await page.close();
    noBrowserErrors();
  });

  test('a picture of the page after an envelope analysis', async () => {
    const page = await openPage();
    await fill(page, { analysis: 'envelope', criterion: '1', first: '1', second: '2' });
    assert.equal((await results(page)).state, 'current');
    const target = process.env.QUARVEN_SCREENSHOT;
    if (target) {
      await page.screenshot({ path: target, fullPage: false });
      console.log(`# screenshot: ${target}`);
    }
    await page.close();
    noBrowserErrors();
  });
});
