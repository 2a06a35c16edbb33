// Paints one frame of the game's draw list on a 2D canvas. The list comes from the module as
// numbers (the record layout is in frontends/web/frame_encoder.h); the game area is placed in
// the canvas by the letterbox the module computed, and everything inside it is drawn in
// reference units (1080 x 1920) through the canvas transform, so that it stays sharp at any
// device pixel ratio. It draws what the window's painter draws, the same way: fills, outlines
// centred on their edges, lines with round joins, polygons by the even-odd rule, text centred
// on its line, strips clipped to their window; the tap labels come as such items too.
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

  // Canvas pixels per CSS pixel of the picture painted while it moves (see paintMoving).
  var MOTION_DENSITY = 1;

  function Painter(canvas) {
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d", { alpha: false });
    this.font = "";
    this.motion = null;  // the painter of the canvas laid over this one while the picture moves
  }

  // A frame of an animation: painting every frame at the screen's full resolution costs more
  // than a phone's frame, so it is painted at MOTION_DENSITY on a canvas laid over this one,
  // which the browser scales up to the screen. The picture, once still, is painted sharp by
  // paint(), which takes the overlay away.
  Painter.prototype.paintMoving = function (data, texts, box) {
    var m = this.motionPainter();
    var c = m.canvas;
    var k = Math.min(1, MOTION_DENSITY * this.canvas.clientWidth / Math.max(1, this.canvas.width));
    var w = Math.max(1, Math.round(this.canvas.width * k)), h = Math.max(1, Math.round(this.canvas.height * k));
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    m.paint(data, texts, { scale: box.scale * k, x: box.x * k, y: box.y * k, w: box.w * k, h: box.h * k });
    c.style.display = "block";
  };

  Painter.prototype.motionPainter = function () {
    if (!this.motion) {
      var c = document.createElement("canvas");
      c.setAttribute("aria-hidden", "true");
      // Over the game canvas, where it lies, letting every touch through to it.
      c.style.cssText = "position:fixed;inset:0;width:100%;height:100%;display:none;pointer-events:none;";
      this.canvas.insertAdjacentElement("afterend", c);
      this.motion = new Painter(c);
    }
    return this.motion;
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
  Painter.prototype.paint = function (data, texts, box) {
    var ctx = this.ctx;
    ctx.setTransform(box.scale, 0, 0, box.scale, box.x, box.y);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, REF_W, REF_H);
    ctx.lineJoin = "round";
    ctx.lineCap = "butt";
    this.font = "";
    var px = 1 / box.scale;  // one canvas pixel in reference units
    var clip = null;
    ctx.save();
    for (var i = 0; i < data.length;) {
      var kind = data[i];
      var color = rgba(data, i + 1);
      // Everything stays inside the game area; a strip's cells also inside their window.
      var want = data[i + 5] ? data[i + 6] + "," + data[i + 7] + "," + data[i + 8] + "," + data[i + 9] : "area";
      if (want !== clip) {
        ctx.restore();
        ctx.save();
        ctx.beginPath();
        if (want === "area") {
          ctx.rect(0, 0, REF_W, REF_H);
        } else {
          var x0 = Math.max(0, data[i + 6]), y0 = Math.max(0, data[i + 7]);
          var x1 = Math.min(REF_W, data[i + 6] + data[i + 8]), y1 = Math.min(REF_H, data[i + 7] + data[i + 9]);
          ctx.rect(x0, y0, Math.max(0, x1 - x0), Math.max(0, y1 - y0));
        }
        ctx.clip();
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
    this.extendEdges(box);
    if (this.motion) this.motion.canvas.style.display = "none";
  };

  // The screen around the game area takes the game's own backdrop: the game's outermost rows
  // of pixels are drawn out to the screen's top and bottom edges, then its outermost columns
  // to the sides. A phone taller than the game shows no black bars, and the banner's grey
  // reaches the screen's bottom edge.
  Painter.prototype.extendEdges = function (box) {
    var ctx = this.ctx, c = this.canvas;
    var left = Math.ceil(box.x), right = Math.floor(box.x + box.w);
    var top = Math.ceil(box.y), bottom = Math.floor(box.y + box.h);
    if (right - left < 1 || bottom - top < 1) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = false;
    var gw = right - left;
    if (top > 0) ctx.drawImage(c, left, top, gw, 1, left, 0, gw, top);
    if (bottom < c.height) ctx.drawImage(c, left, bottom - 1, gw, 1, left, bottom, gw, c.height - bottom);
    if (left > 0) ctx.drawImage(c, left, 0, 1, c.height, 0, 0, left, c.height);
    if (right < c.width) ctx.drawImage(c, right - 1, 0, 1, c.height, right, 0, c.width - right, c.height);
    ctx.imageSmoothingEnabled = true;
  };

  return Painter;
})();
