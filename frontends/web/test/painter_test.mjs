// The painter's planning of a moving picture, apart from any browser: which records of a
// frame are laid from the canvases of layers painted before (and moved how), which become
// new layers, which are painted as they are. Frames here are small draw lists made up for
// each case, in the module's record layout (frontends/web/frame_encoder.h).
//
//   node painter_test.mjs
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const sandbox = {};
vm.runInNewContext(fs.readFileSync(path.join(here, "../page/painter.js"), "utf8") + "\nthis.Painter = FourDoorsPainter;", sandbox);
const { Painter } = sandbox;

// --- records --------------------------------------------------------------------------------
const header = (kind, rgba, clip) => [kind, ...rgba, clip ? 1 : 0, ...(clip || [0, 0, 0, 0])];
const rect = (x, y, w, h, rgba = [200, 100, 50, 255], clip = null) => [...header(0, rgba, clip), x, y, w, h, 0];
const circle = (x, y, r, rgba = [10, 20, 30, 255]) => [...header(2, rgba), x, y, r];
const line = (points, width = 4, rgba = [0, 0, 0, 255]) => [...header(4, rgba), width, points.length / 2, ...points];
const text = (x, y, id, rgba = [255, 255, 255, 255]) => [...header(6, rgba), x, y, 40, 0, 0, id];
const frame = (...records) => Float32Array.from(records.flat());
const moved = (record, dx, dy = 0) => {
  const d = frame(record);
  const kind = d[0];
  const at = kind === 4 ? 12 : 10, n = kind === 4 ? d[11] : 1;
  for (let p = 0; p < n; ++p) { d[at + 2 * p] += dx; d[at + 2 * p + 1] += dy; }
  if (d[5]) { d[6] += dx; d[7] += dy; }
  return Array.from(d);
};
const TEXTS = ["Open the door", "Turn left"];
const PAD = 5;

// The pieces in short: "L" a layer kept from before, "N" a new layer, "P" records painted as
// they are; with the number of records and, for a layer, its offset since it was painted.
function describe(pieces, d) {
  return pieces.map((p) => {
    let records = 0;
    for (let i = p.from; i < p.to; i = Painter.recordEnd(d, i)) ++records;
    if (!p.layer) return "P" + records;
    return (p.layer.painted ? "L" : "N") + records + (p.dx || p.dy ? `@${Math.round(p.dx)},${Math.round(p.dy)}` : "");
  }).join(" ");
}

// Plans the frames one after another as the page does, each layer taken as painted once used,
// and the layers let go kept for later frames.
function plan(frames) {
  let layers = [], last = null;
  const cache = new Painter.LayerCache(Infinity);
  const out = [];
  for (const d of frames) {
    const pieces = Painter.planPieces(layers, last, d, TEXTS, PAD, cache.layers);
    out.push(describe(pieces, d));
    const used = pieces.filter((p) => p.layer).map((p) => p.layer);
    for (const l of used) {
      l.painted = true;
      cache.take(l);
    }
    for (const l of layers) if (!used.includes(l)) cache.keep(l);
    layers = used;
    last = d;
  }
  return out;
}

const wall = rect(0, 0, 1080, 1920, [120, 100, 80, 255]);
const door = rect(300, 500, 400, 900);
const knob = circle(650, 950, 20);
const label = text(500, 1500, 0);
const button = rect(900, 900, 120, 120, [255, 255, 255, 75]);
const buttonBright = rect(900, 900, 120, 120, [255, 255, 255, 120]);
const farDoor = rect(1500, 500, 400, 900, [40, 90, 200, 255]);  // to the right, not seen yet
const farthest = rect(4500, 500, 400, 900, [40, 200, 90, 255]);  // beyond what a layer keeps

const cases = [
  ["a still frame after the first: every record only moved by nothing is kept",
    [frame(wall, door, knob, label), frame(wall, door, knob, label), frame(wall, door, knob, label)],
    ["P4", "N4", "L4"]],
  ["a door sliding over a still wall is one layer moved each frame; the wall stays",
    [frame(wall, door, knob, button), frame(wall, moved(door, -50), moved(knob, -50), button),
     frame(wall, moved(door, -100), moved(knob, -100), button), frame(wall, moved(door, -150), moved(knob, -150), button)],
    ["P4", "N1 N2 N1", "L1 L2@-50,0 L1", "L1 L2@-100,0 L1"]],
  ["a record that changes every frame is painted as it is; the layers around it stay",
    [frame(wall, button, label), frame(wall, buttonBright, label), frame(wall, button, label)],
    ["P3", "N1 P1 N1", "L1 P1 L1"]],
  ["a layer whose record changes colour is found no more: the changed record is painted",
    [frame(wall, door, knob), frame(wall, door, knob), frame(wall, door, rect(0, 0, 0, 0)), frame(wall, door, circle(650, 950, 20, [255, 0, 0, 255]))],
    ["P3", "N3", "N2 P1", "L2 P1"]],
  ["records the engine leaves out once they are off the screen leave the layer as it was",
    [frame(wall, moved(farDoor, -2400), door, label), frame(wall, moved(farDoor, -2450), moved(door, -50), label),
     frame(wall, moved(farDoor, -2500), moved(door, -100), label), frame(wall, moved(door, -150), label)],
    ["P4", "N1 N2 N1", "L1 L2@-50,0 L1", "L1 L1@-100,0 L1"]],
  ["a record left out while it would still be seen is a change: the layer is not used",
    [frame(wall, farDoor, door, label), frame(wall, moved(farDoor, -50), moved(door, -50), label),
     frame(wall, moved(farDoor, -600), moved(door, -600), label), frame(wall, moved(door, -650), label)],
    ["P4", "N1 N2 N1", "L1 L2@-550,0 L1", "L1 N1 L1"]],
  ["neighbours found moving in different frames but alike since become one layer",
    [frame(wall, door, knob, label), frame(wall, moved(door, -30), knob, label),
     frame(wall, moved(door, -60), moved(knob, -30), label), frame(wall, moved(door, -90), moved(knob, -60), label),
     frame(wall, moved(door, -120), moved(knob, -90), label)],
    ["P4", "N1 N1 N2", "L1 N2 N1", "L1 L2@-30,0 L1", "L1 L2@-60,0 L1"]],
  ["a layer moved past what its canvas holds is painted again where it is",
    [frame(wall, door, farthest), frame(wall, moved(door, -100), moved(farthest, -100)),
     frame(wall, moved(door, -3500), moved(farthest, -3500)), frame(wall, moved(door, -3550), moved(farthest, -3550))],
    ["P3", "N1 N2", "L1 N2", "L1 L2@-50,0"]],
  ["a layer let go is laid again from its canvas when its records come back, moved",
    [frame(wall, door, knob), frame(wall, moved(door, -50), moved(knob, -50)), frame(wall, button),
     frame(wall, moved(door, -700), moved(knob, -700)), frame(wall, moved(door, -750), moved(knob, -750))],
    ["P3", "N1 N2", "L1 P1", "L1 L2@-650,0", "L1 L2@-700,0"]],
  ["in a frame the last one's layers do not lay whole, a longer layer of an earlier frame wins",
    [frame(wall, door, knob, label), frame(wall, moved(door, -50), moved(knob, -50), label),
     frame(wall, moved(door, -100), knob, label), frame(wall, moved(door, -150), moved(knob, -150), text(500, 1500, 1))],
    ["P4", "N1 N2 N1", "L1 N1 N1 L1", "L1 L2@-100,0 P1"]],
  ["a line and a strip's clipped cell move as their points and window do",
    [frame(wall, line([100, 100, 200, 300, 400, 100]), rect(60, 60, 30, 30, [1, 2, 3, 255], [50, 50, 100, 100])),
     frame(wall, moved(line([100, 100, 200, 300, 400, 100]), 0, 40), moved(rect(60, 60, 30, 30, [1, 2, 3, 255], [50, 50, 100, 100]), 0, 40)),
     frame(wall, moved(line([100, 100, 200, 300, 400, 100]), 0, 80), moved(rect(60, 60, 30, 30, [1, 2, 3, 255], [50, 50, 100, 100]), 0, 80))],
    ["P3", "N1 N2", "L1 L2@0,40"]],
  ["changed records far apart on the screen are painted apart; near ones together",
    [frame(wall, text(500, 100, 0), rect(900, 1700, 120, 120), rect(880, 1680, 160, 160, [0, 0, 0, 90])),
     frame(wall, text(500, 100, 1), rect(900, 1700, 120, 120, [250, 100, 50, 255]), rect(880, 1680, 160, 160, [0, 0, 0, 120]))],
    ["P4", "N1 P1 P2"]],
  ["a layer of the last frame is found wherever it went when the records before it changed",
    [frame(wall, door, button), frame(wall, moved(door, -50), button), frame(wall, moved(door, -100), button),
     frame(wall, moved(door, -100), label, button, label)],
    ["P3", "N1 N1 N1", "L1 L1@-50,0 L1", "L1 L1@-50,0 P1 L1 P1"]],
  ["a strip's cell moving in a window that stays is a change each frame",
    [frame(wall, rect(60, 60, 30, 30, [1, 2, 3, 255], [50, 50, 100, 100])),
     frame(wall, rect(70, 60, 30, 30, [1, 2, 3, 255], [50, 50, 100, 100])),
     frame(wall, rect(80, 60, 30, 30, [1, 2, 3, 255], [50, 50, 100, 100]))],
    ["P2", "N1 P1", "L1 P1"]],
];

let failed = 0, passed = 0;
function report(name, ok, detail) {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? "ok    " : "FAILED"}   ${name}${ok ? "" : ": " + detail}`);
}

for (const [name, frames, want] of cases) {
  const got = plan(frames);
  report(name, JSON.stringify(got) === JSON.stringify(want), `planned ${JSON.stringify(got)}, wanted ${JSON.stringify(want)}`);
}

// Painting ahead: a still screen's objects become layers, what lies over all (captions)
// runs; an animation not shown yet (a panorama that slides in) a layer reaching beyond the
// screen along the way it reaches out. Its first frame then finds them all, only moved.
{
  const still = frame(wall, door, button, label, text(100, 100, 1));
  const n = (...records) => frame(...records).length;
  const stillObjects = [0, n(wall), n(wall), n(wall, door), n(wall, door), n(wall, door, button)];
  const stillPieces = Painter.aheadPieces(still, stillObjects, TEXTS, PAD, true);
  report("painting ahead: a layer for each object, runs for what lies over all",
    JSON.stringify(stillPieces.map((p) => (p.run ? "R" : "O") + p.from)) ===
      JSON.stringify(["O0", "O" + n(wall), "O" + n(wall, door), "R" + n(wall, door, button), "R" + n(wall, door, button, label)]),
    JSON.stringify(stillPieces));
  const panorama = frame(wall, door, farDoor);
  const turnObjects = [0, n(wall), n(wall), n(wall, door, farDoor)];
  const turnPieces = Painter.aheadPieces(panorama, turnObjects, TEXTS, PAD, false);
  const cache = new Painter.LayerCache(Infinity);
  const layers = [...stillPieces.filter((p) => !p.run).map((p) => Painter.aheadLayer(still, p, TEXTS, PAD)),
    ...turnPieces.map((p) => Painter.aheadLayer(panorama, p, TEXTS, PAD))];
  for (const l of layers) {
    l.painted = true;
    cache.keep(l);
  }
  const reach = layers[layers.length - 1].covered;
  report("painting ahead: a panorama's layer holds what lies off the screen beside it",
    reach.x1 >= 1900 && reach.y0 >= 0 && reach.y1 <= 1920, JSON.stringify(reach));
  const first = frame(wall, moved(door, -50), moved(farDoor, -50), button);
  const pieces = Painter.planPieces([], still, first, TEXTS, PAD, cache.layers);
  report("painting ahead: an animation's first frame is laid from layers painted ahead",
    describe(pieces, first) === "L1 L2@-50,0 L1" && pieces.every((p) => layers.includes(p.layer)), describe(pieces, first));
}

// Painting ahead joins small objects side by side (a row of slots) into one piece, and
// nothing large or far apart.
{
  const n = (...records) => frame(...records).length;
  const slots = [65, 260, 455].map((x) => rect(x, 1560, 170, 170, [58, 65, 88, 255]));
  const arrows = [rect(20, 800, 130, 220), rect(930, 800, 130, 220)];
  const d = frame(door, ...slots, ...arrows);
  const objects = [];
  let at = 0;
  for (const record of [door, ...slots, ...arrows]) objects.push(at, (at += n(record)));
  const pieces = Painter.aheadPieces(d, objects, TEXTS, PAD, false);
  const start = (k) => objects[2 * k];
  report("painting ahead: small objects side by side are one piece, the door and the far-apart arrows their own",
    JSON.stringify(pieces.map((p) => [p.from, p.to])) ===
      JSON.stringify([[0, start(1)], [start(1), start(4)], [start(4), start(5)], [start(5), d.length]]),
    JSON.stringify(pieces));
}

// Alike objects painted ahead one by one (as a row of slots too large to join would be): each
// layer matches every one of them, moved, yet each is laid at a place of its own, where it
// lies as painted.
{
  const slots = [65, 260, 455].map((x) => rect(x, 1560, 170, 170, [58, 65, 88, 255]));
  const still = frame(door, ...slots, label);
  const n = (...records) => frame(...records).length;
  const objects = [0, n(door), n(door), n(door, slots[0]), n(door, slots[0]), n(door, slots[0], slots[1]),
    n(door, slots[0], slots[1]), n(door, ...slots)];
  const cache = new Painter.LayerCache(Infinity);
  // Kept in an order other than the slots' own, as the cache may hold them.
  const layers = [];
  for (let i = 0; i < objects.length; i += 2) layers.push(Painter.aheadLayer(still, { from: objects[i], to: objects[i + 1] }, TEXTS, PAD));
  for (const l of [layers[3], layers[2], layers[0], layers[1]]) {
    l.painted = true;
    cache.keep(l);
  }
  // The turn's first frame: another door slides in before the slots, the caption is gone.
  const first = frame(moved(door, -50), moved(farDoor, -50), ...slots);
  const pieces = Painter.planPieces([], still, first, TEXTS, PAD, cache.layers);
  const laid = describe(pieces, first);
  report("painting ahead: alike objects are each laid from their own layer, in place",
    laid === "L1@-50,0 P1 L1 L1 L1" && pieces.filter((p) => p.layer).every((p, i) => p.layer === layers[i]), laid);
  // The next frame: a record before them is gone, so each slot's layer, looked for where it
  // was, finds the slot after its own; each is still laid where it lies as painted.
  const used = pieces.filter((p) => p.layer).map((p) => p.layer);
  const next = frame(moved(door, -100), ...slots);
  // Worked out ahead (as idle time does before a first turn), a frame moves no layer.
  const places = () => JSON.stringify(layers.map((l) => [l.at, l.dx, l.dy]));
  const before = places();
  const rehearsed = describe(Painter.piecesOf(used, first, next, TEXTS, PAD, cache.layers), next);
  report("a frame worked out ahead leaves every layer where it was", places() === before, before + " then " + places());
  const nextPieces = Painter.planPieces(used, first, next, TEXTS, PAD, cache.layers);
  const nextLaid = describe(nextPieces, next);
  report("alike objects keep their own layers when what lies before them changes",
    nextLaid === "L1@-100,0 L1 L1 L1" && rehearsed === nextLaid && nextPieces.every((p, i) => p.layer === layers[i]),
    nextLaid + " worked out ahead as " + rehearsed);
}

// The share of the game area a change covers, which decides whether a single change is
// painted sharp at once.
const shareCases = [
  ["nothing changed", frame(wall, door), frame(wall, door), 0, 0],
  ["a button's highlight", frame(wall, button), frame(wall, buttonBright), 0.005, 0.02],
  ["a door and its knob slid aside", frame(wall, door, knob), frame(wall, moved(door, -300), moved(knob, -300)), 0.2, 0.35],
  ["a new backdrop", frame(wall, door), frame(rect(0, 0, 1080, 1920, [0, 0, 0, 255]), door), 0.99, 1],
  ["a record gone from the end", frame(wall, door, button), frame(wall, door), 0.005, 0.02],
];
for (const [name, a, b, low, high] of shareCases) {
  const share = Painter.changedShare(a, b, TEXTS);
  report("changed share: " + name, share >= low && share <= high, `${share.toFixed(4)} is not within ${low}-${high}`);
  // Asked only whether it is more than a share: the same below it, more above it.
  const enough = 0.25, judged = Painter.changedShare(a, b, TEXTS, enough);
  report("changed share, up to a quarter: " + name, share <= enough ? judged === share : judged > enough,
    `${judged.toFixed(4)} for ${share.toFixed(4)}`);
}

// A press's light going out: the same records, each colour's alpha the light's times one
// opacity (to a unit, as the module fades a colour), are that light at the opacity; anything
// else about them changed, they are not.
{
  const light = frame(rect(900, 900, 120, 120, [255, 255, 255, 90]), rect(900, 900, 120, 120, [255, 224, 102, 235]));
  const faint = (k, edge = Math.floor(235 * k)) =>
    frame(rect(900, 900, 120, 120, [255, 255, 255, Math.floor(90 * k)]), rect(900, 900, 120, 120, [255, 224, 102, edge]));
  const fadeCases = [
    ["as bright", light, 1],
    ["half as bright", faint(0.5), 0.5],
    ["a tenth as bright", faint(0.1), 0.1],
    ["its parts faded unlike", faint(0.5, 200), 0],
    ["brighter", faint(1, 250), 0],
    ["moved", frame(moved(rect(900, 900, 120, 120, [255, 255, 255, 45]), 10), rect(900, 900, 120, 120, [255, 224, 102, 117])), 0],
    ["a part gone", frame(rect(900, 900, 120, 120, [255, 255, 255, 45])), 0],
    ["another colour", frame(rect(900, 900, 120, 120, [255, 0, 0, 45]), rect(900, 900, 120, 120, [255, 224, 102, 117])), 0],
  ];
  for (const [name, d, want] of fadeCases) {
    const k = Painter.fadedBy(light, d, 0, d.length);
    report("a light fading: " + name, Math.abs(k - want) < 0.01, `opacity ${k}, not ${want}`);
  }
}

// Layers let go are kept up to a number as well as up to their pixels: the oldest go first.
{
  const cache = new Painter.LayerCache(Infinity, 2);
  const layers = [1, 2, 3].map((n) => ({ n, canvas: null }));
  const freed = layers.flatMap((l) => cache.keep(l));
  report("kept layers: past their number the oldest is freed",
    freed.length === 1 && freed[0].n === 1 && cache.layers.map((l) => l.n).join() === "2,3", `freed ${JSON.stringify(freed)}`);
}

// Changed runs kept by their numbers: the least recently laid go first, never one of this frame.
{
  const runs = new Painter.PaintedRuns(2, Infinity);
  const run = (frame) => ({ canvas: null, frame });
  runs.put("a", run(1), 1);
  runs.put("b", run(2), 2);
  runs.get("a").frame = 3;  // laid again: now the most recent
  const freed = runs.put("c", run(3), 3);
  report("painted runs: the least recently laid is freed first",
    freed.length === 1 && freed[0].frame === 2 && runs.get("a") && !runs.get("b"), `freed ${JSON.stringify(freed)}`);
  const crowded = new Painter.PaintedRuns(1, Infinity);
  crowded.put("x", run(5), 5);
  const none = crowded.put("y", run(5), 5);
  report("painted runs: none laid in this frame is freed, even over the limit",
    none.length === 0 && crowded.get("x") && crowded.get("y"), `freed ${JSON.stringify(none)}`);
}

// A draw list the painter cannot read is an error, not a picture painted wrong.
let threw = "";
try {
  Painter.planPieces([], null, frame([9, 0, 0, 0, 255, 0, 0, 0, 0, 0, 1, 2, 3]), TEXTS, PAD);
} catch (e) {
  threw = String(e.message);
}
report("an unknown record kind is refused", /unknown record kind 9/.test(threw), "threw " + JSON.stringify(threw));

console.log(`painter: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
