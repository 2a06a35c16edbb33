// Paints one frame of the game's draw list on a 2D canvas. The list comes from the module as
// numbers (the record layout is in frontends/web/frame_encoder.h); the game area is placed in
// the canvas by the letterbox the module computed, and everything inside it is drawn in
// reference units (1080 x 1920) through the canvas transform, so that it stays sharp at any
// device pixel ratio. It draws what the window's painter draws, the same way: fills, outlines
// centred on their edges, lines with round joins, polygons by the even-odd rule, text centred
// on its line, strips clipped to their window; the tap labels come as such items too.
//
// While the picture moves, frames are painted lighter (see paintMoving): at one canvas pixel
// per CSS pixel, from cached layers of the records that only moved or stayed.
"use strict";

var FourDoorsPainter = (function () {
  var REF_W = 1080, REF_H = 1920;
  var HEADER = 10;
  var KIND = { RECT: 0, RECT_OUTLINE: 1, CIRCLE: 2, CIRCLE_OUTLINE: 3, LINE: 4, POLY: 5, TEXT: 6 };
  // Japanese from the phone's own fonts: the page downloads none.
  var FONT_FAMILY = '"DejaVu Sans", Roboto, "Helvetica Neue", Arial, "Hiragino Sans", ' +
    '"Noto Sans CJK JP", "Noto Sans JP", "Yu Gothic", Meiryo, sans-serif';
  // The height of a line of text in em, as the window's font sets lines.
  var LINE_SKIP = 1.164;

  function rgba(d, i) {
    return "rgba(" + d[i] + "," + d[i + 1] + "," + d[i + 2] + "," + (d[i + 3] / 255) + ")";
  }

  function roundedRectPath(ctx, x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    if (r < 0.5) {
      ctx.rect(x, y, w, h);
      return;
    }
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  // --- the records of a draw list ------------------------------------------------------------

  // The index just after the record that starts at i.
  function recordEnd(d, i) {
    var j = i + HEADER;
    switch (d[i]) {
      case KIND.RECT: return j + 5;
      case KIND.RECT_OUTLINE: return j + 6;
      case KIND.CIRCLE: return j + 3;
      case KIND.CIRCLE_OUTLINE: return j + 4;
      case KIND.LINE: return j + 2 + 2 * d[j + 1];
      case KIND.POLY: return j + 1 + 2 * d[j];
      case KIND.TEXT: return j + 6;
    }
    throw new Error("draw list: unknown record kind " + d[i] + " at " + i);
  }

  // Which indices of d start a record (and d's length, where the next one would).
  function recordStartsOf(d) {
    var starts = new Uint8Array(d.length + 1);
    for (var i = 0; i < d.length; i = recordEnd(d, i)) starts[i] = 1;
    starts[d.length] = 1;
    return starts;
  }

  // What each number of the records d[from, to) is: the x or the y of a position (a point, a
  // corner, a centre, a strip's window), or FIXED (the kind, a colour, a size, a text).
  var FIXED = 0, X = 1, Y = 2;
  function positionRoles(d, from, to) {
    var roles = new Uint8Array(to - from);
    function mark(at, points) {
      for (var p = 0; p < points; ++p) {
        roles[at - from + 2 * p] = X;
        roles[at - from + 2 * p + 1] = Y;
      }
    }
    for (var i = from; i < to; i = recordEnd(d, i)) {
      var j = i + HEADER;
      if (d[i + 5]) mark(i + 6, 1);
      if (d[i] === KIND.LINE) mark(j + 2, d[j + 1]);
      else if (d[i] === KIND.POLY) mark(j + 1, d[j]);
      else mark(j, 1);  // every other kind starts with its position
    }
    return roles;
  }

  // Positions closer than this (in reference units) are the same.
  var SAME = 0.01;

  // How far the records ref[from, to) (their numbers' roles in `roles`, from rolesAt on) have
  // moved to be found at d[at...]: {dx, dy}, or null when d holds other records there.
  function movedBy(ref, roles, rolesAt, from, to, d, at) {
    var move = { dx: 0, dy: 0 };
    return moveInto(move, ref, roles, rolesAt, from, to, d, at) ? move : null;
  }

  // The same, written into `move` (the frames' planning asks it for every record of every
  // layer it looks for, and makes no garbage for it); answers whether they were found.
  function moveInto(move, ref, roles, rolesAt, from, to, d, at) {
    var n = to - from;
    if (at < 0 || at + n > d.length) return false;
    var dx = NaN, dy = NaN;
    for (var i = 0; i < n; ++i) {
      var role = roles[rolesAt + i], delta = d[at + i] - ref[from + i];
      if (role === FIXED) {
        if (delta !== 0) return false;
      } else if (role === X) {
        if (dx !== dx) dx = delta;
        else if (Math.abs(delta - dx) > SAME) return false;
      } else {
        if (dy !== dy) dy = delta;
        else if (Math.abs(delta - dy) > SAME) return false;
      }
    }
    move.dx = dx === dx ? dx : 0;
    move.dy = dy === dy ? dy : 0;
    return true;
  }

  // --- boxes, in reference units: {x0, y0, x1, y1} -----------------------------------------
  function emptyBox() { return { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity }; }
  function isEmpty(b) { return !(b.x1 > b.x0 && b.y1 > b.y0); }
  function unite(b, x0, y0, x1, y1) {
    if (x0 < b.x0) b.x0 = x0;
    if (y0 < b.y0) b.y0 = y0;
    if (x1 > b.x1) b.x1 = x1;
    if (y1 > b.y1) b.y1 = y1;
  }
  function intersection(a, b) {
    return { x0: Math.max(a.x0, b.x0), y0: Math.max(a.y0, b.y0), x1: Math.min(a.x1, b.x1), y1: Math.min(a.y1, b.y1) };
  }
  function contains(outer, inner) {
    return isEmpty(inner) || (inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1);
  }
  function area(b) { return isEmpty(b) ? 0 : (b.x1 - b.x0) * (b.y1 - b.y0); }
  function shifted(b, dx, dy) { return { x0: b.x0 + dx, y0: b.y0 + dy, x1: b.x1 + dx, y1: b.y1 + dy }; }
  var GAME_AREA = { x0: 0, y0: 0, x1: REF_W, y1: REF_H };

  // The box the record at i paints in, `pad` wider on every side (smoothing, thin lines); a
  // strip's record only inside its window. Text is taken at its widest: 1.2 em a character.
  function recordBox(d, i, texts, pad) {
    var j = i + HEADER, b = emptyBox(), w, r;
    switch (d[i]) {
      case KIND.RECT:
        unite(b, d[j], d[j + 1], d[j] + d[j + 2], d[j + 1] + d[j + 3]);
        break;
      case KIND.RECT_OUTLINE:
        w = d[j + 5] / 2;
        unite(b, d[j] - w, d[j + 1] - w, d[j] + d[j + 2] + w, d[j + 1] + d[j + 3] + w);
        break;
      case KIND.CIRCLE:
      case KIND.CIRCLE_OUTLINE:
        r = Math.max(0, d[j + 2]) + (d[i] === KIND.CIRCLE_OUTLINE ? d[j + 3] / 2 : 0);
        unite(b, d[j] - r, d[j + 1] - r, d[j] + r, d[j + 1] + r);
        break;
      case KIND.LINE:
      case KIND.POLY:
        w = d[i] === KIND.LINE ? d[j] / 2 : 0;
        var at = d[i] === KIND.LINE ? j + 2 : j + 1, n = d[at - 1];
        for (var p = 0; p < n; ++p) unite(b, d[at + 2 * p] - w, d[at + 2 * p + 1] - w, d[at + 2 * p] + w, d[at + 2 * p + 1] + w);
        break;
      case KIND.TEXT:
        var lines = String(texts[d[j + 5]] || "").split("\n"), size = d[j + 2], widest = 0;
        for (var l = 0; l < lines.length; ++l) widest = Math.max(widest, lines[l].length * size * 1.2);
        var half = (size * LINE_SKIP * lines.length) / 2;
        var left = d[j + 3] < 0 ? d[j] : d[j + 3] > 0 ? d[j] - widest : d[j] - widest / 2;
        unite(b, left, d[j + 1] - half, left + widest, d[j + 1] + half);
        break;
    }
    if (isEmpty(b)) return b;
    b = { x0: b.x0 - pad, y0: b.y0 - pad, x1: b.x1 + pad, y1: b.y1 + pad };
    if (d[i + 5]) b = intersection(b, { x0: d[i + 6], y0: d[i + 7], x1: d[i + 6] + d[i + 8], y1: d[i + 7] + d[i + 9] });
    return b;
  }

  function recordsBox(d, from, to, texts, pad) {
    var b = emptyBox();
    for (var i = from; i < to; i = recordEnd(d, i)) {
      var r = recordBox(d, i, texts, pad);
      if (!isEmpty(r)) unite(b, r.x0, r.y0, r.x1, r.y1);
    }
    return b;
  }

  // --- layers: what a moving picture is made of ----------------------------------------------
  // A layer is a run of a frame's records painted once on a canvas of its own (`ref`: their
  // numbers then). In a later frame where the same records are found, only moved, the canvas
  // is laid where they now are instead of painting them again. A turn of the hall is then a
  // few layers: the walls, the doors moving across, the controls over them.

  // More pieces than this in one frame: paint it whole.
  var MAX_PIECES = 24;

  // Screens beyond the game area that a moving layer's canvas holds, the way it moves: a turn
  // of the hall slides one strip of doors, and a turn from another door shows another part of
  // the same strip, laid from the same canvas.
  var REACH = 3;

  function newLayer(d, from, to, texts, pad, motion) {
    var bounds = recordsBox(d, from, to, texts, pad);
    var reach = {
      x0: motion.dx ? -REACH * REF_W : 0, y0: motion.dy ? -REACH * REF_H : 0,
      x1: motion.dx ? (REACH + 1) * REF_W : REF_W, y1: motion.dy ? (REACH + 1) * REF_H : REF_H,
    };
    var ref = d.slice(from, to), starts = [], boxes = [];
    for (var i = 0; i < ref.length; i = recordEnd(ref, i)) {
      starts.push(i);
      boxes.push(recordBox(ref, i, texts, pad));
    }
    starts.push(ref.length);
    return { ref: ref, roles: positionRoles(ref, 0, ref.length), starts: starts, boxes: boxes, at: from,
             bounds: bounds, covered: intersection(bounds, reach), canvas: null, painted: false, dx: 0, dy: 0 };
  }

  // Where the layer's records are found in d from `at` on, all moved alike: {dx, dy, end}, end
  // being the index after them; or null. Records of the layer missing from d are allowed when,
  // moved as the others, they would lie wholly outside the game area, as the engine leaves out
  // what cannot be seen (the doors of a turn that have gone by): the layer's canvas still
  // holds them, where they are not seen.
  var recordMove = { dx: 0, dy: 0 };  // findLayer's record by record, reused
  function findLayer(layer, d, at, starts) {
    if (!(at < d.length && starts[at])) return null;
    var n = layer.starts.length - 1, move = recordMove, length = recordEnd(d, at) - at;
    // The first record found is one alike the record at `at` (a layer is looked for at many
    // places, most of them wrong, and the panorama's layer has hundreds of records); those
    // before it are missing from d.
    var alike = signaturesOf(layer).get(recordSignature(d, at)) || [], r = -1;
    for (var k = 0; k < alike.length && r < 0; ++k) {
      var c = alike[k], a = layer.starts[c];
      if (layer.starts[c + 1] - a === length && moveInto(move, layer.ref, layer.roles, a, a, a + length, d, at)) r = c;
    }
    if (r < 0) return null;
    var found = { dx: move.dx, dy: move.dy, end: at + length };
    for (var m = 0; m < r; ++m) {
      if (seenMoved(layer.boxes[m], found)) return null;
    }
    for (++r; r < n; ++r) {
      var from = layer.starts[r], to = layer.starts[r + 1], pos = found.end;
      var moved = pos < d.length && starts[pos] && recordEnd(d, pos) - pos === to - from &&
        moveInto(move, layer.ref, layer.roles, from, from, to, d, pos);
      if (moved && sameMove(move, found)) found.end += to - from;
      else if (seenMoved(layer.boxes[r], found)) return null;
    }
    return found;
  }

  // The layer's records by their signature: {signature: [record numbers, in order]}.
  function signaturesOf(layer) {
    if (!layer.signatures) {
      layer.signatures = new Map();
      for (var r = 0; r + 1 < layer.starts.length; ++r) {
        var key = recordSignature(layer.ref, layer.starts[r]), list = layer.signatures.get(key);
        if (list) list.push(r);
        else layer.signatures.set(key, [r]);
      }
    }
    return layer.signatures;
  }

  // Whether the box, moved by move's (dx, dy), meets the game area.
  function seenMoved(b, move) {
    var dx = move.dx, dy = move.dy;
    return Math.max(b.x0 + dx, 0) < Math.min(b.x1 + dx, REF_W) && Math.max(b.y0 + dy, 0) < Math.min(b.y1 + dy, REF_H);
  }

  // Whether the layer, moved by (dx, dy), has on its canvas all that shows of it in the game area.
  function covers(layer, dx, dy) {
    var seen = intersection(layer.bounds, { x0: -dx, y0: -dy, x1: REF_W - dx, y1: REF_H - dy });
    return contains(layer.covered, seen);
  }

  // How the record at s of d was in the last frame: {dx, dy} when it is the record at the same
  // place there (or at the same place from the end) only moved; null when it is new or changed.
  function recordMoved(last, lastStarts, d, s, shift) {
    if (!last) return null;
    var e = recordEnd(d, s);
    var tries = shift ? [s, s - shift] : [s];
    for (var t = 0; t < tries.length; ++t) {
      var p = tries[t];
      if (p < 0 || p >= last.length || !lastStarts[p] || recordEnd(last, p) - p !== e - s) continue;
      if (sameNumbers(last, p, d, s, e - s)) return { dx: 0, dy: 0 };  // most records, quickly
      var moved = movedBy(last, positionRoles(last, p, recordEnd(last, p)), 0, p, recordEnd(last, p), d, s);
      if (moved) return moved;
    }
    return null;
  }

  // How faint the records d[from, to) are beside the same records in `base`: the opacity k
  // (0 < k <= 1) that shows base's picture as theirs, when they differ from it in the alpha
  // of their colours alone, each base's times k (as the module fades a picture: to a unit
  // below); 0 when they differ otherwise. A press's light as it goes out is base's at an
  // opacity, not a picture painted anew at every frame.
  var ALPHA = 4;  // a record's colour's alpha, after its kind and r, g, b
  function fadedBy(base, d, from, to) {
    if (base.length !== to - from) return 0;
    var strongest = 0, k = 0, i;
    for (i = from; i < to; i = recordEnd(d, i)) {
      for (var m = i; m < recordEnd(d, i); ++m) {
        if (m !== i + ALPHA && d[m] !== base[m - from]) return 0;
      }
      var was = base[i - from + ALPHA];
      if (was > strongest) {
        strongest = was;
        k = d[i + ALPHA] / was;
      }
    }
    if (!(k > 0 && k <= 1)) return 0;
    for (i = from; i < to; i = recordEnd(d, i)) {
      if (Math.abs(d[i + ALPHA] - base[i - from + ALPHA] * k) > 1) return 0;
    }
    return k;
  }

  // Whether a[i, i + n) and b[j, j + n) hold the same numbers.
  function sameNumbers(a, i, b, j, n) {
    for (var k = 0; k < n; ++k) {
      if (a[i + k] !== b[j + k]) return false;
    }
    return true;
  }

  function sameMove(a, b) {
    return a && b && Math.abs(a.dx - b.dx) <= SAME && Math.abs(a.dy - b.dy) <= SAME;
  }

  // What a record is apart from where it lies, as one number: its kind, colour, whether it is
  // clipped and its length (records of the same signature may still differ). A layer's first
  // record is looked for by it; recordsBySignature gives the places of records alike.
  function recordSignature(d, i) {
    var colour = ((d[i + 1] * 256 + d[i + 2]) * 256 + d[i + 3]) * 256 + d[i + 4];
    return ((d[i] * 4294967296 + colour) * 2 + d[i + 5]) * 4096 + ((recordEnd(d, i) - i) % 4096);
  }

  function recordsBySignature(d) {
    var places = new Map();
    for (var i = 0; i < d.length; i = recordEnd(d, i)) {
      var key = recordSignature(d, i), list = places.get(key);
      if (list) list.push(i);
      else places.set(key, [i]);
    }
    return places;
  }

  // Records painted as they are, d[from, to), split into runs that each paint a compact part
  // of the screen ([[from, to], ...]): the tap labels coming back after a turn lie all over the
  // picture, and one canvas round them all would be most of the screen to clear, paint and
  // hand on. A record joins the run before it unless that would make the run's box more than
  // twice the boxes of its parts (and more than a small square).
  var LOOSE_AREA = 160 * 160;
  function compactRuns(d, from, to, texts, pad) {
    var runs = [], start = from, box = emptyBox(), parts = 0;
    for (var i = from; i < to; i = recordEnd(d, i)) {
      var r = intersection(recordBox(d, i, texts, pad), GAME_AREA);
      if (isEmpty(r)) continue;  // not seen: it goes with the run it is in
      var joined = { x0: box.x0, y0: box.y0, x1: box.x1, y1: box.y1 };
      unite(joined, r.x0, r.y0, r.x1, r.y1);
      if (i > start && area(joined) > Math.max(LOOSE_AREA, 2 * (parts + area(r)))) {
        runs.push([start, i]);
        start = i;
        joined = r;
        parts = 0;
      }
      box = joined;
      parts += area(r);
    }
    runs.push([start, to]);
    return runs;
  }

  // --- painting ahead ------------------------------------------------------------------------
  // While the page is idle, what the next animation will show is painted into the caches
  // beforehand: a layer for each object of the still screen and of each animation one Show
  // away (the hall's turning panorama, drawn by the module as it would be shown), and runs of
  // what lies over all (the captions that come back when a turn ends). The animation's first
  // frames then find them, only moved, instead of painting them while the picture moves.

  // The pieces of the picture d to paint ahead: [{from, to, run}], the records that one object
  // drew (objects: its begin, end pairs) as a layer (run false), and, when withRuns, those
  // between them, drawn by none, as compact runs (run true): captions and the like, not what
  // covers much of the screen (a playing video's screen, whose seconds change). A door's
  // caption, with its outline, is about 30% of it, as a run's box reckons a text.
  var AHEAD_RUN_SHARE = 0.4;
  function aheadPieces(d, objects, texts, pad, withRuns) {
    var pieces = [], pos = 0;
    function drawnByNone(to) {
      if (!withRuns || to <= pos) return;
      compactRuns(d, pos, to, texts, pad).forEach(function (r) {
        var box = intersection(recordsBox(d, r[0], r[1], texts, pad), GAME_AREA);
        if (area(box) <= AHEAD_RUN_SHARE * REF_W * REF_H) pieces.push({ from: r[0], to: r[1], run: true });
      });
    }
    for (var i = 0; i + 1 < objects.length; i += 2) {
      drawnByNone(objects[i]);
      if (objects[i + 1] > objects[i]) pieces.push({ from: objects[i], to: objects[i + 1], run: false });
      pos = objects[i + 1];
    }
    drawnByNone(d.length);
    return groupSmallObjects(pieces, d, texts, pad);
  }

  // Small objects next to each other in the list and on the screen (a row of inventory slots)
  // are one piece: one canvas for the browser to hold and lay in each frame, not one each. An
  // object joins the one before it as compactRuns joins records.
  var SMALL_OBJECT_AREA = 200 * 200;
  function groupSmallObjects(pieces, d, texts, pad) {
    var out = [], box = null, parts = 0;
    for (var i = 0; i < pieces.length; ++i) {
      var piece = pieces[i];
      var b = piece.run ? null : intersection(recordsBox(d, piece.from, piece.to, texts, pad), GAME_AREA);
      var small = b && area(b) <= SMALL_OBJECT_AREA;
      var last = out[out.length - 1];
      if (small && box && last.to === piece.from) {
        var joined = { x0: box.x0, y0: box.y0, x1: box.x1, y1: box.y1 };
        unite(joined, b.x0, b.y0, b.x1, b.y1);
        if (area(joined) <= Math.max(LOOSE_AREA, 2 * (parts + area(b)))) {
          last.to = piece.to;
          box = joined;
          parts += area(b);
          continue;
        }
      }
      out.push({ from: piece.from, to: piece.to, run: piece.run });
      box = small ? b : null;
      parts = small ? area(b) : 0;
    }
    return out;
  }

  // The layer a piece painted ahead is (not painted yet). It may move along each axis that
  // its records reach far beyond the game area on, more than half of it (a panorama that
  // slides in); its canvas holds all of it that lies within the game area, or on such an axis.
  function aheadLayer(d, piece, texts, pad) {
    var b = recordsBox(d, piece.from, piece.to, texts, pad);
    var motion = {
      dx: b.x0 < -REF_W / 2 || b.x1 > 1.5 * REF_W ? 1 : 0,
      dy: b.y0 < -REF_H / 2 || b.y1 > 1.5 * REF_H ? 1 : 0,
    };
    return newLayer(d, piece.from, piece.to, texts, pad, motion);
  }

  // The layer that would be found for the records d[from, to), moved or not, holding all of
  // them that can be seen there; or null. None of `except` (found for other records of d).
  function foundAmong(layers, d, from, to, starts, except) {
    var first = recordSignature(d, from);
    for (var i = 0; i < layers.length; ++i) {
      var layer = layers[i];
      if (!layer.canvas || recordSignature(layer.ref, 0) !== first || except.indexOf(layer) >= 0) continue;
      var moved = findLayer(layer, d, from, starts);
      if (moved && moved.end === to && covers(layer, moved.dx, moved.dy)) return layer;
    }
    return null;
  }

  // Whether the pieces, in order, lay every record of a frame n numbers long.
  function laysAll(pieces, n) {
    var pos = 0;
    for (var i = 0; i < pieces.length; ++i) {
      if (pieces[i].from !== pos) return false;
      pos = pieces[i].to;
    }
    return pos === n;
  }

  // The places a layer of an earlier frame is tried at, at most.
  var MAX_PLACES = 6;

  // The pieces the frame d is painted from: [{from, to, layer, dx, dy}] for records laid from
  // a layer's canvas, moved by (dx, dy) from where they were when it was painted, or
  // [{from, to, layer: null}] for records painted as they are. `layers`: those of the last
  // frame `last`, in order; `kept`: layers of earlier frames still painted (see LayerCache),
  // which may be found again anywhere. Where several layers are found at one place the one
  // that lays the most records wins. Records found in the last frame, only moved, become new
  // layers (without a canvas yet); changed ones are painted.
  function planPieces(layers, last, d, texts, pad, kept) {
    var pieces = piecesOf(layers, last, d, texts, pad, kept);
    for (var p = 0; p < pieces.length; ++p) {
      var piece = pieces[p];
      if (!piece.layer) continue;
      piece.layer.at = piece.from;
      piece.layer.dx = piece.dx;
      piece.layer.dy = piece.dy;
    }
    return pieces;
  }

  // The pieces of planPieces, leaving each layer where it was.
  function piecesOf(layers, last, d, texts, pad, kept) {
    var starts = recordStartsOf(d);
    var lastStarts = last ? recordStartsOf(last) : null;
    var shift = last ? d.length - last.length : 0;
    var found = [], firsts = null;
    // A layer of the last frame is looked for where it was (or as far from the end); one of
    // an earlier frame also wherever a record like its first one is, the places nearest
    // those first (a panorama's many alike records lie far from the controls under it).
    function placesOf(layer, fromLastFrame) {
      var tries = shift ? [layer.at, layer.at + shift] : [layer.at];
      if (fromLastFrame) return tries;
      firsts = firsts || recordsBySignature(d);
      var alike = firsts.get(recordSignature(layer.ref, 0)) || [];
      if (alike.length > MAX_PLACES) {
        var away = function (p) { return Math.min(Math.abs(p - layer.at), Math.abs(p - layer.at - shift)); };
        alike = alike.slice().sort(function (a, b) { return away(a) - away(b); }).slice(0, MAX_PLACES);
      }
      return tries.concat(alike);
    }
    // What a first look laid: a layer found again starting inside one of these would not be.
    var laidFirst = [];
    function insideLaid(at) {
      return laidFirst.some(function (l) { return l.from < at && at < l.to; });
    }
    // A layer is found where it lies as it was (a layer of the last frame: where it took no
    // step since; one of an earlier frame: where it lies as painted) if it can, else at the
    // first place it is found at. Layers of alike objects (a row of inventory slots) each
    // match every one of them; a layer of an earlier frame is not found where another was
    // found laying the same records, so that each is laid.
    function taken(at, end) {
      return found.some(function (f) { return f.from === at && f.to === end; });
    }
    function look(layer, fromLastFrame) {
      var tries = placesOf(layer, fromLastFrame), bestAt = -1, best = null;
      for (var t = 0; t < tries.length; ++t) {
        var at = tries[t];
        if (at < 0 || at >= d.length || !starts[at] || insideLaid(at)) continue;
        var moved = findLayer(layer, d, at, starts);
        if (!moved || (!fromLastFrame && taken(at, moved.end))) continue;
        if (!covers(layer, moved.dx, moved.dy)) {
          if (fromLastFrame) return;  // moved off its canvas: painted anew
          continue;
        }
        if (!best) {
          bestAt = at;
          best = moved;
        }
        if (fromLastFrame ? sameMove(moved, layer) : isStill(moved)) {
          bestAt = at;
          best = moved;
          break;
        }
      }
      if (!best) return;
      // A layer of an earlier frame took no step since the last one: it joins no other.
      var step = fromLastFrame ? { dx: best.dx - layer.dx, dy: best.dy - layer.dy } : { dx: NaN, dy: NaN };
      found.push({ from: bestAt, to: best.end, layer: layer, dx: best.dx, dy: best.dy, step: step });
    }
    function lay() {
      found.sort(function (a, b) { return a.from - b.from || (b.to - b.from) - (a.to - a.from); });
      var laid = [], pos = 0;
      for (var f = 0; f < found.length; ++f) {
        if (found[f].from < pos || laid.some(function (l) { return l.layer === found[f].layer; })) continue;
        laid.push(found[f]);
        pos = found[f].to;
      }
      return laid;
    }
    layers.forEach(function (layer) { look(layer, true); });
    var laid = lay();
    // When the last frame's layers leave records over, those not laid are looked for anywhere
    // too (what follows them in the list may have changed: the captions that come back when
    // a turn ends), and so are the layers of earlier frames.
    if (!laysAll(laid, d.length)) {
      laidFirst = laid;
      var elsewhere = layers.filter(function (layer) {
        return !laid.some(function (l) { return l.layer === layer; });
      }).concat(kept || []);
      elsewhere.forEach(function (layer) { look(layer, false); });
      laid = lay();
    }
    var pieces = [], cursor = 0;
    function between(from, to) {
      var run = null, runFrom = from, s = from;
      function close(end) {
        if (end <= runFrom) return;
        if (run) pieces.push({ from: runFrom, to: end, layer: newLayer(d, runFrom, end, texts, pad, run), dx: 0, dy: 0, step: run });
        else compactRuns(d, runFrom, end, texts, pad).forEach(function (r) { pieces.push({ from: r[0], to: r[1], layer: null }); });
      }
      for (; s < to; s = recordEnd(d, s)) {
        var moved = recordMoved(last, lastStarts, d, s, shift);
        if (s !== runFrom && !(moved ? sameMove(moved, run) : !run)) {
          close(s);
          runFrom = s;
        }
        if (s === runFrom) run = moved;
      }
      close(to);
    }
    for (var k = 0; k < laid.length; ++k) {
      between(cursor, laid[k].from);
      pieces.push(laid[k]);
      cursor = laid[k].to;
    }
    between(cursor, d.length);
    pieces = mergeMovingAlike(pieces, d, texts, pad);
    return pieces.length > MAX_PIECES ? [{ from: 0, to: d.length, layer: null }] : pieces;
  }

  // Layers let go of that keep their canvases, in case their records come back (the next turn
  // of the hall shows the same strip of doors, the same controls): the most recently let go
  // last, the oldest freed first once they hold more than `maxPixels` canvas pixels or are
  // more than `maxCount` (each is looked for in the frames that need them).
  function LayerCache(maxPixels, maxCount) {
    this.layers = [];
    this.pixels = 0;
    this.maxPixels = maxPixels;
    this.maxCount = maxCount === undefined ? Infinity : maxCount;
  }

  function pixelsOf(layer) {
    return layer.canvas ? layer.canvas.width * layer.canvas.height : 0;
  }

  // The pixels of light pixels r (see lightPixels).
  function rectPixels(r) {
    return (r.right - r.left) * (r.bottom - r.top);
  }

  // Keeps the layer; answers the layers freed to make room, whose canvases go.
  LayerCache.prototype.keep = function (layer) {
    this.layers.push(layer);
    this.pixels += pixelsOf(layer);
    var freed = [];
    while ((this.pixels > this.maxPixels || this.layers.length > this.maxCount) && this.layers.length) {
      var old = this.layers.shift();
      this.pixels -= pixelsOf(old);
      freed.push(old);
    }
    return freed;
  };

  // The layer is in use again.
  LayerCache.prototype.take = function (layer) {
    var i = this.layers.indexOf(layer);
    if (i < 0) return;
    this.layers.splice(i, 1);
    this.pixels -= pixelsOf(layer);
  };

  LayerCache.prototype.clear = function () {
    var all = this.layers;
    this.layers = [];
    this.pixels = 0;
    return all;
  };

  // Runs of changed records painted as they are, kept by their numbers (a key) for when the
  // same records come back at the same place: the controls and tap labels that come back at the
  // end of every turn of the hall. The least recently laid go first, once there are more than
  // maxCount or they hold more than maxPixels canvas pixels; never one laid in this frame.
  function PaintedRuns(maxCount, maxPixels) {
    this.byKey = new Map();  // in the order they were last laid
    this.pixels = 0;
    this.maxCount = maxCount;
    this.maxPixels = maxPixels;
  }

  PaintedRuns.prototype.get = function (key) {
    var run = this.byKey.get(key);
    if (run) {
      this.byKey.delete(key);
      this.byKey.set(key, run);
    }
    return run;
  };

  // Keeps the run laid in `frame`; answers the runs freed to make room.
  PaintedRuns.prototype.put = function (key, run, frame) {
    this.byKey.set(key, run);
    this.pixels += pixelsOf(run);
    var freed = [];
    for (var it = this.byKey.entries(), e = it.next(); !e.done; e = it.next()) {
      if (this.byKey.size <= this.maxCount && this.pixels <= this.maxPixels) break;
      var old = e.value[1];
      if (old.frame === frame) break;
      this.byKey.delete(e.value[0]);
      this.pixels -= pixelsOf(old);
      freed.push(old);
    }
    return freed;
  };

  // The run kept by that key, no longer kept (it has become a layer).
  PaintedRuns.prototype.take = function (key) {
    var run = this.byKey.get(key);
    if (!run) return;
    this.byKey.delete(key);
    this.pixels -= pixelsOf(run);
  };

  PaintedRuns.prototype.clear = function () {
    var all = Array.from(this.byKey.values());
    this.byKey.clear();
    this.pixels = 0;
    return all;
  };

  function isStill(step) {
    return Math.abs(step.dx) <= SAME && Math.abs(step.dy) <= SAME;
  }

  // Neighbouring layers that took the same step since the last frame become one layer, so
  // that a group moving together (the doors of a turn) is one canvas to move, whichever frame
  // each of its parts was first found moving in.
  function mergeMovingAlike(pieces, d, texts, pad) {
    var out = [];
    for (var p = 0; p < pieces.length;) {
      var q = p + 1;
      if (pieces[p].layer && !isStill(pieces[p].step)) {
        while (q < pieces.length && pieces[q].layer && sameMove(pieces[q].step, pieces[p].step)) ++q;
      }
      if (q - p === 1) {
        out.push(pieces[p]);
      } else {
        var from = pieces[p].from, to = pieces[q - 1].to, step = pieces[p].step;
        out.push({ from: from, to: to, layer: newLayer(d, from, to, texts, pad, step), dx: 0, dy: 0, step: step });
      }
      p = q;
    }
    return out;
  }

  // Where the frames a and b differ: the box (reference units, inside the game area) of the
  // records of each not found unchanged at the same place in the other (from the start or
  // from the end); all of the game area when there is no a. Once the box covers more than
  // the share `enough` of the game area (if given), the rest is not looked at: the frame that
  // starts a turn changes hundreds of records, and which of them is all one.
  function changedBox(a, b, texts, enough) {
    if (!a) return GAME_AREA;
    var box = emptyBox(), most = (enough === undefined ? Infinity : enough) * REF_W * REF_H;
    function markChanged(from, to) {
      var fromStarts = recordStartsOf(from), shift = to.length - from.length;
      for (var s = 0; s < to.length; s = recordEnd(to, s)) {
        var moved = recordMoved(from, fromStarts, to, s, shift);
        if (moved && isStill(moved)) continue;
        var r = recordBox(to, s, texts, 0);
        if (isEmpty(r)) continue;
        unite(box, r.x0, r.y0, r.x1, r.y1);
        if (area(intersection(box, GAME_AREA)) > most) return true;
      }
      return false;
    }
    if (!markChanged(a, b)) markChanged(b, a);
    return intersection(box, GAME_AREA);
  }

  // The share of the game area that differs between the frames a and b; past `enough`, some
  // share above it.
  function changedShare(a, b, texts, enough) {
    return area(changedBox(a, b, texts, enough)) / (REF_W * REF_H);
  }

  // --- painting ------------------------------------------------------------------------------

  // Canvas pixels per CSS pixel of the picture painted while it moves (see paintMoving).
  var MOTION_DENSITY = 1;

  function Painter(canvas, seeThrough) {
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d", { alpha: !!seeThrough });
    this.font = "";
    this.motion = null;  // the view laid over this canvas while the picture moves
    this.last = null;    // the numbers of the last frame painted
    this.showsLast = false;  // this canvas shows that frame
    this.sharpened = 0;  // bands of a light frame painted sharp so far (see sharpen)
    this.light = null;   // the light picture's geometry (see lightBox), for lightOf's box
    this.lightOf = null; // at a canvas lightFor pixels wide
    this.lightFor = 0;
  }

  // What this frame changes from the last one painted: {box, share}, the box in reference
  // units and its share of the game area; of a change larger than the share `enough`, only
  // that it is (the box is part of it).
  Painter.prototype.change = function (data, texts, enough) {
    var box = changedBox(this.last, data, texts, enough);
    return { box: box, share: area(box) / (REF_W * REF_H) };
  };

  // A frame of an animation: painting every frame at the screen's full resolution costs more
  // than a phone's frame, so it is painted at MOTION_DENSITY, in pieces, on a view laid over
  // this canvas (see MotionView). The picture, once still, is painted sharp by paint(), which
  // takes the view away.
  Painter.prototype.paintMoving = function (data, texts, box) {
    this.motionView().paint(this.last, data, texts, this.lightBox(box));
    this.last = data.slice();
    this.showsLast = false;  // this canvas shows an older picture under the view
    this.sharpened = 0;
  };

  // The game area on the light picture's pixel grid: {width, height} of the whole picture,
  // {scale, x, y, w, h} as for box, css: CSS pixels per light pixel. Worked out once for each
  // box: box.cssWidth, where the page gives it, is the canvas's width in CSS pixels, which
  // asking the canvas for would make the browser lay out the page there and then, in the
  // middle of an animation's frame.
  Painter.prototype.lightBox = function (box) {
    if (this.lightOf === box && this.lightFor === this.canvas.width) return this.light;
    var cssWidth = box.cssWidth || this.canvas.clientWidth;
    var k = Math.min(1, MOTION_DENSITY * cssWidth / Math.max(1, this.canvas.width));
    var light = {
      width: Math.max(1, Math.round(this.canvas.width * k)), height: Math.max(1, Math.round(this.canvas.height * k)),
      scale: box.scale * k, x: box.x * k, y: box.y * k, w: box.w * k, h: box.h * k,
    };
    light.css = cssWidth / light.width;
    this.lightOf = box;
    this.lightFor = this.canvas.width;
    this.light = light;
    return light;
  };

  Painter.prototype.motionView = function () {
    if (!this.motion) this.motion = new MotionView(this.canvas);
    return this.motion;
  };

  // A new still screen to paint ahead of (see paintAhead).
  Painter.prototype.startAhead = function () {
    this.motionView().startAhead();
  };

  // The pieces of a picture to paint ahead (see aheadPieces): the still screen's (data, with
  // the runs of what lies over all) or that of an animation not shown yet.
  Painter.prototype.aheadPieces = function (data, objects, texts, box, withRuns) {
    return aheadPieces(data, objects, texts, 2 / this.lightBox(box).scale, withRuns);
  };

  // Paints one of those pieces ahead, for the animations to come; answers whether it painted
  // anything: what is kept already is not painted again.
  Painter.prototype.paintAhead = function (data, texts, piece, box) {
    return this.motionView().paintAhead(data, piece, texts, this.lightBox(box));
  };

  // Lays the frame data on the view as paintMoving would, and takes the view away again at
  // once, before the browser shows any of it: this canvas, and the frame it shows, stay as they
  // were. Done in idle time before the first animation (data: its first picture), it has the
  // browser compile that work, and the view its layers laid in order and its edges drawn: a
  // fresh page's first turn otherwise does all of it in its first frame, at twice the time of
  // any later turn's, and a slow phone misses frames for it. What it paints is not counted as
  // painted while the picture moves.
  Painter.prototype.rehearse = function (data, texts, box, enough) {
    if (!this.last) return;
    changedBox(this.last, data, texts, enough);
    var view = this.motionView(), painted = pixelsPaintedMoving;
    view.paint(this.last, data, texts, this.lightBox(box));
    view.hide();
    view.forgetShown();
    pixelsPaintedMoving = painted;
  };

  // --- the view of a moving picture ----------------------------------------------------------
  // The light picture is laid out as elements over the game canvas, which the browser's
  // compositor puts together and scales up to the screen: a layer's canvas is painted once and
  // then only moved (a CSS transform, no painting at all); records that change are painted
  // each frame on a small canvas of their own; the game's outermost rows and columns are
  // strips one pixel thick, stretched over the bars around the game area.
  function MotionView(under) {
    this.root = element("div", "position:fixed;inset:0;display:none;pointer-events:none;overflow:hidden;background:#000;");
    this.root.id = "moving";
    this.root.setAttribute("aria-hidden", "true");
    // The game area: what lies outside it is cut off, as on the sharp canvas.
    this.area = element("div", "position:absolute;overflow:hidden;");
    this.root.appendChild(this.area);
    under.insertAdjacentElement("afterend", this.root);
    // Pictures painted ahead wait on the page, behind the game canvas and cut to one pixel,
    // where the browser's compositor takes each in while the page is idle: shown for the
    // first time in an animation's first frame, each would cost that frame its taking in.
    this.held = element("div", "position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;z-index:-1;pointer-events:none;");
    this.held.setAttribute("aria-hidden", "true");
    under.insertAdjacentElement("beforebegin", this.held);
    this.under = under;
    this.layers = [];     // the layers of the last frame, in order
    this.cache = new LayerCache(MAX_KEPT_PIXELS, MAX_KEPT_LAYERS);  // layers of earlier frames
    this.lightKey = "";   // the geometry they were painted for
    this.painted = new PaintedRuns(MAX_PAINTED_RUNS, MAX_PAINTED_PIXELS);  // changed records, by what they draw
    this.strips = {};     // the edges' strips by side
    this.frame = 0;
    // What the last frame showed as a run (or a layer that was one) at each place: {id, from,
    // to, canvas}, a number for what it shows, its records there and the canvas showing them.
    this.shownAt = {};
    this.slots = {};      // canvases that show the runs of an animation, by place
    // What was painted ahead of the still screen (see paintAhead), layers and runs apart.
    this.aheadLayers = aheadBudget(Infinity, MAX_AHEAD_PIXELS);
    this.aheadRuns = aheadBudget(MAX_AHEAD_RUNS, MAX_AHEAD_RUN_PIXELS);
    this.aheadOf = null;  // the picture painted ahead last, and the layers found for it
    this.aheadFound = [];
    this.lightUsed = null;  // the light geometry last used (see useLight)
  }

  function element(tag, css) {
    var e = document.createElement(tag);
    e.style.cssText = css;
    return e;
  }

  // A canvas of w x h light pixels as an element the compositor can move and scale. Canvases
  // of layers let go are kept for the next layer of the same size: a new canvas costs the
  // browser more than painting one (a turn of the hall makes the same layers each time).
  var spare = [], MAX_SPARE = 8;
  var LIGHT_CANVAS_STYLE = "position:absolute;left:0;top:0;transform-origin:0 0;";
  function lightCanvas(w, h, css) {
    for (var i = 0; i < spare.length; ++i) {
      var c = spare[i];
      if (c.width !== w || c.height !== h) continue;
      spare.splice(i, 1);
      var ctx = c.getContext("2d");
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, w, h);
      sizeCanvas(c, w, h, css);
      setStyle(c, "opacity", "");  // a slot's, faded
      return c;
    }
    c = element("canvas", LIGHT_CANVAS_STYLE);
    sizeCanvas(c, w, h, css);
    return c;
  }

  function letGo(c) {
    if (c.parentNode) c.parentNode.removeChild(c);
    spare.push(c);
    while (spare.length > MAX_SPARE) {
      var old = spare.shift();
      old.width = old.height = 0;  // frees its pixels now, not at the next collection
    }
  }

  // Style is only written when it changes (the values written are kept on the element: the
  // browser's own reading of them is spelt differently), so that what did not change is not
  // looked at again by the browser.
  function setStyle(e, name, value) {
    var kept = e.fdStyle || (e.fdStyle = {});
    if (kept[name] === value) return;
    kept[name] = value;
    e.style[name] = value;
  }

  function sizeCanvas(c, w, h, css) {
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    setStyle(c, "width", w * css + "px");
    setStyle(c, "height", h * css + "px");
  }

  function place(e, x, y) {
    var kept = e.fdStyle || (e.fdStyle = {});
    if (kept.placedX === x && kept.placedY === y) return;  // no new text for the same place
    kept.placedX = x;
    kept.placedY = y;
    setStyle(e, "transform", "translate(" + x + "px," + y + "px)");
  }

  // The whole light pixels [left, right) x [top, bottom) that the box (reference units) meets.
  function lightPixels(b, light) {
    var s = light.scale;
    var r = { left: Math.floor(light.x + b.x0 * s), top: Math.floor(light.y + b.y0 * s) };
    r.right = Math.max(r.left + 1, Math.ceil(light.x + b.x1 * s));
    r.bottom = Math.max(r.top + 1, Math.ceil(light.y + b.y1 * s));
    return r;
  }

  var layerCount = 0;
  // Layers kept after they went out of use, at most: their canvas pixels (4 bytes each, 24 MB:
  // what the last animations laid, and as much again painted ahead of the still screen: the
  // hall's panorama, walls, controls and its seven other doors), and their number.
  var MAX_KEPT_PIXELS = 6000000, MAX_KEPT_LAYERS = 96;
  // Canvas pixels painted ahead of one still screen, at most: half of what the cache keeps,
  // so that what is painted ahead does not push itself out.
  var MAX_AHEAD_PIXELS = MAX_KEPT_PIXELS / 2;
  // Changed runs kept, at most, and their canvas pixels (6 MB).
  var MAX_PAINTED_RUNS = 32, MAX_PAINTED_PIXELS = 1500000;
  // Runs painted ahead of one still screen (captions, the light of a tap, the captions of the
  // doors a turn may stop at: 13 in the hall), at most, and their pixels: half of what is kept
  // of runs, for the same reason.
  var MAX_AHEAD_RUNS = MAX_PAINTED_RUNS / 2, MAX_AHEAD_RUN_PIXELS = MAX_PAINTED_PIXELS / 2;

  // Light pixels painted while the picture moved (layers, runs and slots), not ahead of it.
  var pixelsPaintedMoving = 0;

  // Paints a layer's records on a canvas of its own, on the light picture's pixel grid, over
  // the part of them that it covers.
  function paintLayer(layer, texts, light) {
    layer.painted = true;
    layer.id = ++layerCount;
    if (isEmpty(layer.covered)) return;
    var r = lightPixels(layer.covered, light);
    layer.left = r.left;
    layer.top = r.top;
    var picture = paintPicture(r.right - r.left, r.bottom - r.top, light.css, function (p) {
      paintRecords(p, layer.ref, 0, layer.ref.length, texts, light, r, false);
    });
    layer.canvas = picture.canvas;
    layer.image = picture.image;
    if (!layer.image) settleAsImage(layer);
  }

  // Paints the records d[from, to) with the painter p, whose canvas's top left corner is the
  // light pixel (at.left, at.top); inArea as for drawRecords.
  function paintRecords(p, d, from, to, texts, light, at, inArea) {
    p.ctx.setTransform(light.scale, 0, 0, light.scale, light.x - at.left, light.y - at.top);
    p.drawRecords(d, from, to, texts, 1 / light.scale, inArea);
  }

  // Whether a picture can be painted off the page and handed to it as a bitmap, without the
  // copy that createImageBitmap makes of a canvas (and without the canvas on the page while
  // that copy is on its way).
  var direct = null;
  function paintsDirect() {
    if (direct === null) {
      try {
        direct = typeof OffscreenCanvas === "function" && !!new OffscreenCanvas(1, 1).getContext("2d") &&
          typeof OffscreenCanvas.prototype.transferToImageBitmap === "function" &&
          !!document.createElement("canvas").getContext("bitmaprenderer");
      } catch (e) {
        direct = false;
      }
    }
    return direct;
  }

  // The canvas off the page that every picture is painted on, one after the other: a new
  // canvas's first drawing costs the browser as much again as the drawing itself (it makes
  // the canvas's store then), and handing the picture on as a bitmap leaves the canvas blank.
  var board = null;
  function boardPainter(w, h) {
    if (!board) board = new Painter(new OffscreenCanvas(w, h), true);
    // Sizing the canvas, even to the size it has, clears it and the drawing state with it.
    board.canvas.width = w;
    board.canvas.height = h;
    board.font = "";
    return board;
  }

  // A picture of w x h light pixels painted by paint(painter): {canvas, image}, the canvas to
  // draw it from and the element that shows it, a canvas holding its bitmap (image is null
  // where bitmaps are not made directly: the canvas painted on shows it, until settleAsImage).
  function paintPicture(w, h, css, paint) {
    if (!paintsDirect()) {
      var p = new Painter(lightCanvas(w, h, css), true);
      paint(p);
      return { canvas: p.canvas, image: null };
    }
    var off = boardPainter(w, h);
    paint(off);
    var shown = bitmapCanvas(off.canvas.transferToImageBitmap(), w, h);
    shown.style.cssText = LIGHT_CANVAS_STYLE;
    sizeCanvas(shown, w, h, css);
    return { canvas: shown, image: shown };
  }

  // A canvas of w x h pixels that shows the bitmap (and owns it), or null where no canvas
  // shows bitmaps.
  function bitmapCanvas(bitmap, w, h) {
    var c = document.createElement("canvas");
    var ctx = c.getContext("bitmaprenderer");
    if (!ctx) return null;
    c.width = w;
    c.height = h;
    ctx.transferFromImageBitmap(bitmap);
    return c;
  }

  // The element a layer is laid with: its image once it has one, its canvas until then.
  function elementOf(layer) {
    return layer.image || layer.canvas;
  }

  // A layer's picture, once painted, is shown by a canvas that holds a bitmap of it: the
  // browser hands a drawn-on canvas to its compositor again at every frame that changes
  // anything on the page (without a GPU, by copying its pixels); a bitmap is handed on once.
  // The canvas painted on stays the layer's pixels to draw from.
  function settleAsImage(layer) {
    var canvas = layer.canvas;
    if (typeof createImageBitmap !== "function") return;
    createImageBitmap(canvas).then(function (bitmap) {
      var shown = layer.canvas === canvas ? bitmapCanvas(bitmap, canvas.width, canvas.height) : null;
      if (!shown) {  // let go meanwhile, or no bitmaps shown here
        bitmap.close();
        return;
      }
      shown.style.cssText = canvas.style.cssText;
      shown.fdStyle = Object.assign({}, canvas.fdStyle);
      if (canvas.parentNode) canvas.parentNode.replaceChild(shown, canvas);
      layer.image = shown;
    }, function () {});
  }

  // Frees what a layer is painted on.
  function release(layer) {
    var image = layer.image, canvas = layer.canvas;
    layer.image = layer.canvas = null;
    if (image) {
      if (image.parentNode) image.parentNode.removeChild(image);
      image.width = image.height = 0;
    }
    if (canvas && canvas !== image) letGo(canvas);
  }

  // Everything kept was painted for the light picture's geometry: another one (the screen
  // turned, the window resized) starts afresh.
  MotionView.prototype.useLight = function (light) {
    if (light === this.lightUsed) return;
    this.lightUsed = light;
    var key = JSON.stringify(light);
    if (key === this.lightKey) return;
    this.dropSlots({});  // first: a slot gives back the layer it borrowed
    this.dropLayers([]);
    this.cache.clear().forEach(release);
    this.painted.clear().forEach(release);
    this.shownAt = {};
    this.lightKey = key;
    var a = this.area.style;
    a.left = light.x * light.css + "px";
    a.top = light.y * light.css + "px";
    a.width = light.w * light.css + "px";
    a.height = light.h * light.css + "px";
  };

  // A new still screen: what is painted ahead of it starts from nothing.
  MotionView.prototype.startAhead = function () {
    this.aheadLayers = aheadBudget(Infinity, MAX_AHEAD_PIXELS);
    this.aheadRuns = aheadBudget(MAX_AHEAD_RUNS, MAX_AHEAD_RUN_PIXELS);
    this.aheadOf = null;
  };

  // What may be painted ahead of one still screen into one of the caches: so many pictures
  // and pixels at most.
  function aheadBudget(maxCount, maxPixels) {
    return { count: 0, pixels: 0, maxCount: maxCount, maxPixels: maxPixels };
  }

  // Whether a picture of that many pixels may still be painted ahead of this screen; counts
  // it. What is kept already counts too: all that a screen wants ahead fits in the caches,
  // and painting ahead of it again finds it all there.
  function roomAhead(budget, pixels) {
    if (budget.count + 1 > budget.maxCount || budget.pixels + pixels > budget.maxPixels) return false;
    budget.count++;
    budget.pixels += pixels;
    return true;
  }

  // Paints a piece of a picture ahead (see aheadPieces) into the caches, unless it would be
  // found there already or there is no room left for it; answers whether it painted.
  MotionView.prototype.paintAhead = function (d, piece, texts, light) {
    this.useLight(light);
    var pad = 2 / light.scale;
    if (piece.run) {
      var key = runKey(d, piece.from, piece.to);
      var kept = this.painted.get(key);
      if (kept) {
        roomAhead(this.aheadRuns, pixelsOf(kept));
        return false;
      }
      var box = intersection(recordsBox(d, piece.from, piece.to, texts, pad), GAME_AREA);
      if (isEmpty(box)) return false;
      var r = lightPixels(box, light);
      if (!roomAhead(this.aheadRuns, rectPixels(r))) return false;
      var run = paintRun(d, piece.from, piece.to, texts, light, r, this.frame);
      this.keepRun(key, run);
      this.hold(run);
      return true;
    }
    // The last animation's layers are kept with the others now: the next one looks for them
    // as it looks for any kept layer.
    this.dropLayers([]);
    // A frame lays each layer once: alike objects of one picture (a row of inventory slots),
    // which each would find the first one's layer, have a layer each.
    if (this.aheadOf !== d) {
      this.aheadOf = d;
      this.aheadFound = [];
    }
    var found = foundAmong(this.cache.layers, d, piece.from, piece.to, recordStartsOf(d), this.aheadFound);
    if (found) {
      this.aheadFound.push(found);
      roomAhead(this.aheadLayers, pixelsOf(found));
      return false;
    }
    var layer = aheadLayer(d, piece, texts, pad);
    if (isEmpty(layer.covered)) return false;
    var r = lightPixels(layer.covered, light);
    if (!roomAhead(this.aheadLayers, rectPixels(r))) return false;
    paintLayer(layer, texts, light);
    signaturesOf(layer);  // what the animation's first frame looks for it by, worked out now
    this.aheadFound.push(layer);
    this.cache.keep(layer).forEach(release);
    this.hold(layer);
    return true;
  };

  // A picture painted ahead waits on the page until an animation lays it (see `held`), a
  // part of the held pictures' own layer meanwhile: each layer on the page costs the browser
  // a little in every frame, and the held pictures would be a third of a turn's layers.
  MotionView.prototype.hold = function (picture) {
    var e = elementOf(picture);
    if (!e) return;
    if (!e.parentNode) this.held.appendChild(e);
    asLayer(e, false);
  };

  // Makes a canvas of a moving picture a compositing layer of its own (will-change), or no
  // longer one: moved, a layer changes only where the compositor puts it, where a canvas that
  // shares a layer has the browser paint that layer again at every move.
  function asLayer(e, own) {
    setStyle(e, "willChange", own ? "transform" : "auto");
  }

  MotionView.prototype.paint = function (last, data, texts, light) {
    this.frame++;
    this.useLight(light);
    var s = light.scale, px = 1 / s;
    var pieces = planPieces(this.layers, last, data, texts, 2 * px, this.cache.layers);
    var shown = [], layers = [], slots = {}, shownAt = {};
    for (var p = 0; p < pieces.length; ++p) {
      var piece = pieces[p], layer = piece.layer;
      if (layer) {
        if (!layer.painted && !this.adoptRun(layer, light)) {
          paintLayer(layer, texts, light);
          pixelsPaintedMoving += pixelsOf(layer);
        }
        this.cache.take(layer);
        layers.push(layer);
        piece.box = shifted(layer.bounds, piece.dx, piece.dy);
        piece.x = layer.left + Math.round(piece.dx * s);
        piece.y = layer.top + Math.round(piece.dy * s);
        piece.canvas = layer.canvas;
        piece.element = elementOf(layer);
        piece.id = layer.id;
      } else {
        piece.box = intersection(recordsBox(data, piece.from, piece.to, texts, 2 * px), GAME_AREA);
        if (isEmpty(piece.box)) continue;
        var run = this.showRun(last, data, piece, texts, light, slots);
        piece.x = run.x;
        piece.y = run.y;
        piece.canvas = run.canvas;
        piece.element = run.element;
        piece.id = run.id;
      }
      if (!piece.canvas) continue;  // nothing of it to see
      place(piece.element, (piece.x - light.x) * light.css, (piece.y - light.y) * light.css);
      shown.push(piece);
      // A run that held still and became a layer is still what lies at its place: a run
      // that takes its place next (a press's light as it fades) is shown by a slot at once.
      if (!layer || layer.fromRun) {
        shownAt[placeKey(piece.x, piece.y, piece.canvas.width, piece.canvas.height)] =
          { id: piece.id, from: piece.from, to: piece.to, canvas: piece.canvas, layer: layer };
      }
    }
    this.dropLayers(layers);
    this.dropSlots(slots);
    this.shownAt = shownAt;
    this.arrange(shown);
    this.extendEdges(shown, light);
    setStyle(this.root, "display", "block");
    // The sharp canvas under the view is kept out of the browser's frames meanwhile (it would
    // be copied for each one, the largest cost of a frame), yet it still takes the touches.
    setStyle(this.under, "opacity", "0");
  };

  // Shows the changed records data[piece.from, piece.to), inside the piece's box, and answers
  // {canvas, element, x, y, id}: the canvas they are drawn on, the element that shows them, at
  // light pixel (x, y), and a number for what the canvas holds.
  //
  // Records seen before at the same place are shown from the picture painted then (where
  // bitmaps are not made directly, one laid a second time is shown from a bitmap from then on,
  // as a layer is). Where a run takes the place of another from one frame to the next (a
  // press, a fade), a slot shows it instead: a canvas kept at that place, drawn from the run's
  // canvas or, for numbers not seen before, painted with the records themselves, which are not
  // kept (an animation's frames rarely come back, and would push out of the cache the runs
  // that do). So an animation is one element throughout: an element put in or taken out of
  // the page costs the browser a restyle and a new layer. slots: the slots this frame shows,
  // by place, filled in.
  MotionView.prototype.showRun = function (last, data, piece, texts, light, slots) {
    var r = lightPixels(piece.box, light), w = r.right - r.left, h = r.bottom - r.top;
    var at = placeKey(r.left, r.top, w, h);
    var key = runKey(data, piece.from, piece.to);
    var run = this.painted.get(key);
    if (run && run.frame === this.frame) run = null;  // laid already in this frame: a copy
    var before = this.shownAt[at], slot = this.slots[at];
    if (!slot && !run && before && before.layer) slot = this.fadeInPlace(before, last, data, piece, at);
    if (!slot && before && (!run || before.id !== run.id)) {
      slot = this.slots[at] = { canvas: lightCanvas(w, h, light.css), id: 0, base: null };
    }
    if (slot) {
      slots[at] = slot;
      if (!run && this.fade(slot, last, data, piece, at)) {
        return { canvas: slot.canvas, element: slotElement(slot), x: r.left, y: r.top, id: slot.id };
      }
      if (slot.layer) {  // no longer that layer's records, fainter: a canvas of its own
        this.giveBack(slot);
        slot = slots[at] = this.slots[at] = { canvas: lightCanvas(w, h, light.css), id: 0, base: null };
      }
      setStyle(slot.canvas, "opacity", "");
      slot.base = null;
      var ctx = slot.canvas.getContext("2d");
      if (!run || slot.id !== run.id) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, w, h);
        if (run) {
          ctx.drawImage(run.canvas, 0, 0);
        } else {
          pixelsPaintedMoving += w * h;
          paintRecords(new Painter(slot.canvas, true), data, piece.from, piece.to, texts, light, r, true);
        }
        slot.id = run ? run.id : ++layerCount;
      }
      return { canvas: slot.canvas, element: slot.canvas, x: r.left, y: r.top, id: slot.id };
    }
    if (run) {
      run.frame = this.frame;
      if (!run.image && !run.settling) {
        run.settling = true;
        settleAsImage(run);
      }
    } else {
      run = paintRun(data, piece.from, piece.to, texts, light, r, this.frame);
      pixelsPaintedMoving += w * h;
      if (!this.painted.get(key)) this.keepRun(key, run);
    }
    return { canvas: run.canvas, element: elementOf(run), x: run.x, y: run.y, id: run.id };
  };

  // Shows the piece's records on the slot as a fainter copy of what lay at its place in the
  // last frame (the picture the slot holds, or the one it is drawn from now), when they are
  // that; answers whether they were. The slot's opacity does the rest.
  MotionView.prototype.fade = function (slot, last, data, piece, at) {
    var k = slot.base ? fadedBy(slot.base, data, piece.from, piece.to) : 0;
    if (slot.layer) {
      if (k) setStyle(slotElement(slot), "opacity", String(k));
      return k > 0;
    }
    if (!k) {
      var was = this.shownAt[at];
      // Its canvas may have been let go in this frame, to make room for a run painted before.
      if (!was || !last || !was.canvas.width || was.canvas === slot.canvas) return false;
      if (!(k = fadedBy(last.subarray(was.from, was.to), data, piece.from, piece.to))) return false;
      var ctx = slot.canvas.getContext("2d");
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, slot.canvas.width, slot.canvas.height);
      ctx.drawImage(was.canvas, 0, 0);
      slot.base = last.slice(was.from, was.to);
      slot.id = ++layerCount;
    }
    setStyle(slot.canvas, "opacity", String(k));
    return true;
  };

  // A layer laid in the last frame whose records come fainter now, at its place (a press's
  // light going out), goes on showing them at the fade's opacity: a slot that borrows its
  // canvas, kept out of the layers and their cache while it fades, and given back after. So
  // the fade's first frame makes no canvas, draws on none and puts no element in the page,
  // which cost a slow phone's frame most of its time. Answers the slot, or null.
  MotionView.prototype.fadeInPlace = function (was, last, data, piece, at) {
    if (!last || !was.canvas.width) return null;
    var base = last.slice(was.from, was.to);
    var k = fadedBy(base, data, piece.from, piece.to);
    if (!k) return null;
    was.layer.borrowed = true;
    var slot = this.slots[at] = { canvas: was.canvas, id: was.id, base: base, layer: was.layer };
    setStyle(slotElement(slot), "opacity", String(k));
    return slot;
  };

  // What shows a slot: its canvas, or what shows the layer it borrowed (a bitmap of it, once
  // the bitmap is made).
  function slotElement(slot) {
    return slot.layer ? elementOf(slot.layer) : slot.canvas;
  }

  // A slot's borrowed layer goes back to the cache, shown at full strength again.
  MotionView.prototype.giveBack = function (slot) {
    setStyle(slotElement(slot), "opacity", "");
    slot.layer.borrowed = false;
    this.cache.keep(slot.layer).forEach(release);
  };

  // Records that were a run in the last frame and stayed where they were become a layer: the
  // run's picture is the layer's, not painted again (a press's highlight, laid as a run in
  // the frame that starts a turn, is a layer from the next). Answers whether it was.
  MotionView.prototype.adoptRun = function (layer, light) {
    var key = runKey(layer.ref, 0, layer.ref.length);
    var run = this.painted.get(key);
    if (!run || run.frame !== this.frame - 1 || !run.canvas || isEmpty(layer.covered)) return false;
    if (!run.image && run.settling) return false;  // its bitmap, on its way, is the run's
    var r = lightPixels(layer.covered, light);
    if (run.x !== r.left || run.y !== r.top || run.canvas.width !== r.right - r.left ||
        run.canvas.height !== r.bottom - r.top) return false;
    this.painted.take(key);
    layer.painted = true;
    layer.fromRun = true;
    layer.id = run.id;
    layer.left = run.x;
    layer.top = run.y;
    layer.canvas = run.canvas;
    layer.image = run.image;
    if (!layer.image) settleAsImage(layer);
    return true;
  };

  // A place on the light picture: w x h light pixels from (x, y).
  function placeKey(x, y, w, h) {
    return x + "," + y + "," + w + "x" + h;
  }

  // A run is kept by its numbers: the same records at the same place.
  function runKey(d, from, to) {
    return Array.prototype.join.call(d.subarray(from, to), ",");
  }

  // The records d[from, to) painted as a run over the light pixels r, laid in `frame`.
  function paintRun(d, from, to, texts, light, r, frame) {
    var picture = paintPicture(r.right - r.left, r.bottom - r.top, light.css, function (p) {
      paintRecords(p, d, from, to, texts, light, r, true);
    });
    return { canvas: picture.canvas, image: picture.image, x: r.left, y: r.top, id: ++layerCount, frame: frame };
  }

  MotionView.prototype.keepRun = function (key, run) {
    this.painted.put(key, run, this.frame).forEach(release);
  };

  // Keeps the slots in `kept`, lets the others go.
  MotionView.prototype.dropSlots = function (kept) {
    for (var at in this.slots) {
      var slot = this.slots[at];
      if (kept[at] === slot) continue;
      if (slot.layer) this.giveBack(slot);
      else letGo(slot.canvas);
    }
    this.slots = kept;
  };

  // Keeps `layers`; the others go to the cache, which frees the canvases of the oldest.
  MotionView.prototype.dropLayers = function (layers) {
    for (var i = 0; i < this.layers.length; ++i) {
      var old = this.layers[i];
      if (!old.canvas || old.borrowed || layers.indexOf(old) >= 0) continue;
      this.cache.keep(old).forEach(release);
    }
    this.layers = layers;
  };

  // The game area holds the pieces' canvases in paint order, and nothing else. Each is a
  // compositing layer of its own there (see asLayer).
  MotionView.prototype.arrange = function (shown) {
    var area = this.area;
    for (var i = 0; i < shown.length; ++i) {
      var e = shown[i].element;
      if (area.children[i] !== e) area.insertBefore(e, area.children[i] || null);
      asLayer(e, true);
    }
    while (area.children.length > shown.length) area.removeChild(area.lastChild);
  };

  MotionView.prototype.hide = function () {
    setStyle(this.root, "display", "none");
    setStyle(this.under, "opacity", "1");
  };

  // What the view showed last is not what the next frame follows (that is the canvas's
  // frame): no run takes the place of one shown, and no slot fades one.
  MotionView.prototype.forgetShown = function () {
    this.dropSlots({});
    this.shownAt = {};
  };

  // The strips around the light picture's game area: each its name, the light picture's
  // pixels [x, x + w) x [y, y + h) it shows, the screen's light pixels at = [x, y, w, h] it is
  // stretched over, and whether it is a side's (a side's strip is the screen's height: its ends
  // are the top and bottom strips' end pixels, drawn out above and below the game). Each strip
  // also covers the game's own outermost whole row or column, which it shows: the light
  // picture's part-covered row beyond it, scaled up by the browser, would otherwise bleed into
  // it, a dark line along the game's edge while the picture moves.
  function edgeStrips(light) {
    var e = edgeLines(light);
    if (!e) return [];
    var W = light.width, H = light.height, gw = e.right - e.left, gh = e.bottom - e.top;
    var sides = e.left > 0 || e.right < W, strips = [];
    if (e.top > 0 || sides) strips.push({ name: "top", x: e.left, y: e.top, w: gw, h: 1, at: [e.left, 0, gw, e.top + 1] });
    if (e.bottom < H || sides) strips.push({ name: "bottom", x: e.left, y: e.bottom - 1, w: gw, h: 1, at: [e.left, e.bottom - 1, gw, H - e.bottom + 1] });
    if (e.left > 0) strips.push({ name: "left", x: e.left, y: e.top, w: 1, h: gh, at: [0, 0, e.left + 1, H], side: true });
    if (e.right < W) strips.push({ name: "right", x: e.right - 1, y: e.top, w: 1, h: gh, at: [e.right - 1, 0, W - e.right + 1, H], side: true });
    return strips;
  }

  // The strip's canvas, made at its size the first time it is asked for and kept at it: a
  // canvas made, or sized again, costs its first drawing a few milliseconds on a slow phone.
  MotionView.prototype.stripOf = function (strip, light) {
    var st = this.strips[strip.name];
    if (!st) {
      st = this.strips[strip.name] = { painter: new Painter(lightCanvas(1, 1, light.css)), sig: "" };
      this.root.appendChild(st.painter.canvas);
      asLayer(st.painter.canvas, true);
    }
    var c = st.painter.canvas, h = strip.side ? light.height : strip.h;
    if (c.width !== strip.w) c.width = strip.w;
    if (c.height !== h) c.height = h;
    return st;
  };

  // The screen around the game area takes the light picture's edges, as extendEdges does for
  // the sharp one, without reading the picture back: the game's outermost rows and columns
  // are strips laid from the pieces that meet them, painted again only when one of those has
  // changed or moved, and stretched over the bars.
  MotionView.prototype.extendEdges = function (shown, light) {
    var strips = edgeStrips(light), laid = {};
    for (var i = 0; i < strips.length; ++i) {
      var strip = strips[i];
      laid[strip.name] = this.layStrip(strip, shown, light, strip.side ? laid : null);
    }
    for (var name in this.strips) {
      if (!laid[name]) setStyle(this.strips[name].painter.canvas, "display", "none");
    }
  };

  // Lays the strip from the pieces shown that meet it; a side's from the top and bottom
  // strips too (ends: those laid in this frame).
  MotionView.prototype.layStrip = function (strip, shown, light, ends) {
    var s = light.scale, x = strip.x, y = strip.y, w = strip.w, h = strip.h, at = strip.at;
    var only = { x0: (x - light.x) / s, y0: (y - light.y) / s, x1: (x + w - light.x) / s, y1: (y + h - light.y) / s };
    var meeting = shown.filter(function (piece) { return !isEmpty(intersection(piece.box, only)); });
    var sig = [this.lightKey, strip.name].concat(meeting.map(function (piece) { return piece.id + "@" + piece.x + "," + piece.y; }));
    if (ends) sig.push(ends.top.sig, ends.bottom.sig);
    sig = sig.join(";");
    var st = this.stripOf(strip, light), c = st.painter.canvas, ctx = st.painter.ctx;
    setStyle(c, "display", "block");
    if (st.sig === sig) return st;
    st.sig = sig;
    var top = ends ? 0 : y;  // a side's strip starts at the screen's top
    setStyle(c, "width", at[2] * light.css + "px");
    setStyle(c, "height", at[3] * light.css + "px");
    place(c, at[0] * light.css, at[1] * light.css);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = false;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, c.width, c.height);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, y - top, w, h);
    ctx.clip();
    for (var i = 0; i < meeting.length; ++i) ctx.drawImage(meeting[i].canvas, meeting[i].x - x, meeting[i].y - top);
    ctx.restore();
    if (ends) {
      var e = edgeLines(light), end = x === e.left ? 0 : e.right - e.left - 1;
      if (e.top > 0) ctx.drawImage(ends.top.painter.canvas, end, 0, 1, 1, 0, 0, 1, e.top);
      if (e.bottom < c.height) ctx.drawImage(ends.bottom.painter.canvas, end, 0, 1, 1, 0, e.bottom, 1, c.height - e.bottom);
    }
    return st;
  };

  Painter.prototype.setFont = function (size, bold) {
    var font = (bold ? "bold " : "") + size + "px " + FONT_FAMILY;
    if (font !== this.font) {
      this.ctx.font = font;
      this.font = font;
    }
  };

  // Text centred on y; several lines stack around it, each aligned on x.
  Painter.prototype.text = function (text, x, y, size, align, bold, color) {
    if (!text || size <= 0) return;
    var ctx = this.ctx;
    this.setFont(size, bold);
    ctx.fillStyle = color;
    ctx.textAlign = align < 0 ? "left" : align > 0 ? "right" : "center";
    ctx.textBaseline = "middle";
    var lines = text.split("\n");
    var skip = size * LINE_SKIP;
    var top = y - (skip * (lines.length - 1)) / 2;
    for (var i = 0; i < lines.length; ++i) ctx.fillText(lines[i], x, top + i * skip);
  };

  // Points of a line or polygon record starting at i; returns the index after them.
  function pointsPath(ctx, d, i, closeIfRepeated) {
    var n = d[i++];
    ctx.beginPath();
    if (n < 1) return i;
    var fx = d[i], fy = d[i + 1];
    var lx = d[i + 2 * (n - 1)], ly = d[i + 2 * (n - 1) + 1];
    var closed = closeIfRepeated && n > 2 && fx === lx && fy === ly;
    var last = closed ? n - 1 : n;
    ctx.moveTo(fx, fy);
    for (var k = 1; k < last; ++k) ctx.lineTo(d[i + 2 * k], d[i + 2 * k + 1]);
    if (closed) ctx.closePath();
    return i + 2 * n;
  }

  // data: the frame's numbers; texts: every text by number; box: the game area in canvas
  // pixels ({scale, x, y, w, h}).
  // `region` (reference units), when given: only that part of the picture changed since the
  // last frame painted, which this canvas shows; only it is painted again (a press, a digit:
  // a fraction of the full paint's cost).
  Painter.prototype.paint = function (data, texts, box, region) {
    var px = 1 / box.scale;
    var only = region && this.showsLast && !isEmpty(region)
      ? { x0: region.x0 - 2 * px, y0: region.y0 - 2 * px, x1: region.x1 + 2 * px, y1: region.y1 + 2 * px } : null;
    this.paintArea(data, texts, box, only);
    // The edges drawn out again only when they may have changed.
    if (!only || !contains({ x0: 2 * px, y0: 2 * px, x1: REF_W - 2 * px, y1: REF_H - 2 * px }, only)) this.extendEdges(box);
    this.showFrame(data);
  };

  // Bands the still picture is painted sharp in, one per frame (see sharpen).
  var SHARPEN_BANDS = 4;

  // Paints the still picture of a light frame sharp, one band of the game area per call, under
  // the light view that shows it meanwhile; answers whether it is done, the view taken away.
  // Painted whole in one frame, the sharp picture would cost a slow phone several frames, and
  // a tap in them would wait. A frame painted otherwise meanwhile starts it again.
  Painter.prototype.sharpen = function (data, texts, box) {
    var band = this.sharpened;
    this.paintArea(data, texts, box, { x0: 0, y0: band * REF_H / SHARPEN_BANDS, x1: REF_W, y1: (band + 1) * REF_H / SHARPEN_BANDS });
    if (++this.sharpened < SHARPEN_BANDS) return false;
    this.extendEdges(box);
    this.showFrame(data);
    return true;
  };

  // Paints the game area of the frame, or only `only` of it (reference units).
  Painter.prototype.paintArea = function (data, texts, box, only) {
    var ctx = this.ctx, px = 1 / box.scale;
    ctx.save();
    if (only) {
      var r = lightPixels(only, box);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      ctx.clip();
    }
    ctx.setTransform(box.scale, 0, 0, box.scale, box.x, box.y);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, REF_W, REF_H);
    if (only) this.drawRecordsMeeting(data, texts, px, only);
    else this.drawRecords(data, 0, data.length, texts, px, true);
    ctx.restore();
  };

  // This canvas now shows the frame painted on it, and the light view goes.
  Painter.prototype.showFrame = function (data) {
    this.last = data.slice();
    this.showsLast = true;
    this.sharpened = 0;
    if (this.motion) this.motion.hide();
  };

  // The records of data whose box meets `only`, in order.
  Painter.prototype.drawRecordsMeeting = function (data, texts, px, only) {
    var from = -1;
    for (var i = 0; i < data.length; i = recordEnd(data, i)) {
      var meets = !isEmpty(intersection(recordBox(data, i, texts, 2 * px), only));
      if (meets && from < 0) from = i;
      if (!meets && from >= 0) {
        this.drawRecords(data, from, i, texts, px, true);
        from = -1;
      }
    }
    if (from >= 0) this.drawRecords(data, from, data.length, texts, px, true);
  };

  // The records data[from, to) in the canvas's transform; px: one canvas pixel in reference
  // units. inArea: everything stays inside the game area, as on the screen; else only a strip's
  // cells are clipped, to their window (a layer, which the game area clips when it is laid).
  Painter.prototype.drawRecords = function (data, from, to, texts, px, inArea) {
    var ctx = this.ctx;
    ctx.lineJoin = "round";
    ctx.lineCap = "butt";
    this.font = "";
    var clip = inArea ? null : "none";
    ctx.save();
    for (var i = from; i < to;) {
      var kind = data[i];
      var color = rgba(data, i + 1);
      // Everything stays inside the game area; a strip's cells also inside their window.
      var want = data[i + 5] ? data[i + 6] + "," + data[i + 7] + "," + data[i + 8] + "," + data[i + 9] : inArea ? "area" : "none";
      if (want !== clip) {
        ctx.restore();
        ctx.save();
        if (want !== "none") {
          ctx.beginPath();
          if (want === "area") {
            ctx.rect(0, 0, REF_W, REF_H);
          } else {
            var x0 = data[i + 6], y0 = data[i + 7], x1 = data[i + 6] + data[i + 8], y1 = data[i + 7] + data[i + 9];
            if (inArea) {
              x0 = Math.max(0, x0);
              y0 = Math.max(0, y0);
              x1 = Math.min(REF_W, x1);
              y1 = Math.min(REF_H, y1);
            }
            ctx.rect(x0, y0, Math.max(0, x1 - x0), Math.max(0, y1 - y0));
          }
          ctx.clip();
        }
        this.font = "";
        clip = want;
      }
      i += HEADER;
      switch (kind) {
        case KIND.RECT:
          ctx.fillStyle = color;
          if (data[i + 4] < 0.75 * px) {
            ctx.fillRect(data[i], data[i + 1], data[i + 2], data[i + 3]);
          } else {
            roundedRectPath(ctx, data[i], data[i + 1], data[i + 2], data[i + 3], data[i + 4]);
            ctx.fill();
          }
          i += 5;
          break;
        case KIND.RECT_OUTLINE:
          roundedRectPath(ctx, data[i], data[i + 1], data[i + 2], data[i + 3], data[i + 4]);
          ctx.lineWidth = Math.max(px, data[i + 5]);
          ctx.strokeStyle = color;
          ctx.stroke();
          i += 6;
          break;
        case KIND.CIRCLE:
          ctx.beginPath();
          ctx.arc(data[i], data[i + 1], Math.max(0, data[i + 2]), 0, 2 * Math.PI);
          ctx.fillStyle = color;
          ctx.fill();
          i += 3;
          break;
        case KIND.CIRCLE_OUTLINE:
          ctx.beginPath();
          ctx.arc(data[i], data[i + 1], Math.max(0, data[i + 2]), 0, 2 * Math.PI);
          ctx.lineWidth = Math.max(px, data[i + 3]);
          ctx.strokeStyle = color;
          ctx.stroke();
          i += 4;
          break;
        case KIND.LINE:
          ctx.lineWidth = Math.max(px, data[i]);
          i = pointsPath(ctx, data, i + 1, true);
          ctx.strokeStyle = color;
          ctx.stroke();
          break;
        case KIND.POLY:
          i = pointsPath(ctx, data, i, false);
          ctx.fillStyle = color;
          ctx.fill("evenodd");
          break;
        case KIND.TEXT:
          this.text(texts[data[i + 5]], data[i], data[i + 1], data[i + 2], data[i + 3], data[i + 4] !== 0, color);
          i += 6;
          break;
        default:
          throw new Error("draw list: unknown record kind " + kind + " at " + (i - HEADER));
      }
    }
    ctx.restore();
  };

  // The game area's whole pixels of the canvas: the columns [left, right), the rows [top,
  // bottom); null when it has none.
  function edgeLines(box) {
    var e = { left: Math.ceil(box.x), right: Math.floor(box.x + box.w), top: Math.ceil(box.y), bottom: Math.floor(box.y + box.h) };
    return e.right - e.left < 1 || e.bottom - e.top < 1 ? null : e;
  }

  // The screen around the game area takes the game's own backdrop: the game's outermost rows
  // of pixels are drawn out to the screen's top and bottom edges, then its outermost columns
  // to the sides. A phone taller than the game shows no black bars, and the banner's grey
  // reaches the screen's bottom edge.
  Painter.prototype.extendEdges = function (box) {
    var ctx = this.ctx, c = this.canvas;
    var e = edgeLines(box);
    if (!e) return;
    var left = e.left, right = e.right, top = e.top, bottom = e.bottom;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = false;
    var gw = right - left;
    if (top > 0) ctx.drawImage(c, left, top, gw, 1, left, 0, gw, top);
    if (bottom < c.height) ctx.drawImage(c, left, bottom - 1, gw, 1, left, bottom, gw, c.height - bottom);
    if (left > 0) ctx.drawImage(c, left, 0, 1, c.height, 0, 0, left, c.height);
    if (right < c.width) ctx.drawImage(c, right - 1, 0, 1, c.height, right, 0, c.width - right, c.height);
    ctx.imageSmoothingEnabled = true;
  };

  // For the page's tests: how much was painted while the picture moved.
  Painter.pixelsPaintedMoving = function () { return pixelsPaintedMoving; };

  // For the painter's own tests: the planning of layers, apart from any canvas.
  Painter.planPieces = planPieces;
  Painter.piecesOf = piecesOf;
  Painter.aheadPieces = aheadPieces;
  Painter.aheadLayer = aheadLayer;
  Painter.LayerCache = LayerCache;
  Painter.PaintedRuns = PaintedRuns;
  Painter.changedShare = changedShare;
  Painter.fadedBy = fadedBy;
  Painter.recordEnd = recordEnd;

  return Painter;
})();
