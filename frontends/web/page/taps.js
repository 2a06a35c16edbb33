// Touches, pens and mouse clicks as taps, the way phone players expect them: a tap fires when
// the finger lifts, if it stayed close to where it went down and was not held long. A drag, a
// pinch (a second finger on the screen at any time of the touch) or a touch the browser
// cancelled taps nothing.
"use strict";

var FourDoorsTaps = (function () {
  var SLOP_CSS_PX = 12;  // how far a finger may wander and still tap
  var MAX_PRESS_MS = 700;  // a longer press is no tap

  // target: the element tapped; onTap(clientX, clientY): a tap, at the point where it went
  // down; onRelease(): every lift of a finger or button, the moment the browser counts as
  // the player's gesture (sound may start then).
  function TapRecognizer(target, onTap, onRelease) {
    var down = new Map();  // pointerId -> {x, y, t, ok}

    function far(p, e) {
      var dx = e.clientX - p.x, dy = e.clientY - p.y;
      return dx * dx + dy * dy > SLOP_CSS_PX * SLOP_CSS_PX;
    }

    target.addEventListener("pointerdown", function (e) {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      e.preventDefault();
      // A second finger makes every touch on the screen a gesture, none of them a tap.
      var alone = down.size === 0;
      down.forEach(function (p) { p.ok = false; });
      down.set(e.pointerId, { x: e.clientX, y: e.clientY, t: e.timeStamp, ok: alone });
      if (target.setPointerCapture) {
        try { target.setPointerCapture(e.pointerId); } catch (err) { /* already lifted */ }
      }
    });

    target.addEventListener("pointermove", function (e) {
      var p = down.get(e.pointerId);
      if (p && p.ok && far(p, e)) p.ok = false;
    });

    target.addEventListener("pointerup", function (e) {
      var p = down.get(e.pointerId);
      if (!p) return;
      down.delete(e.pointerId);
      onRelease();
      if (p.ok && !far(p, e) && e.timeStamp - p.t <= MAX_PRESS_MS) onTap(p.x, p.y);
    });

    function forget(e) { down.delete(e.pointerId); }
    target.addEventListener("pointercancel", forget);
    target.addEventListener("lostpointercapture", forget);
  }

  return { TapRecognizer: TapRecognizer, SLOP_CSS_PX: SLOP_CSS_PX, MAX_PRESS_MS: MAX_PRESS_MS };
})();
