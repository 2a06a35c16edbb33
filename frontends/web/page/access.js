// The game told in words, for screen readers (VoiceOver, TalkBack, NVDA): an off-screen layer
// over the canvas with a live region that announces each new view and one real button per
// control that a player can tap now, in reading order. A button taps its control; after each
// new view the focus moves to its first control. The words are the content's own (the game's
// `describe`), in the player's language. A player on a keyboard sees where the focus is: a ring
// round the focused control on the picture, from the first key that moves or presses it until
// the next touch or click.
"use strict";

var FourDoorsAccess = (function () {
  // Keys that move the focus or press the focused button: the player is using the keyboard.
  var KEYBOARD_KEYS = { Tab: 1, Enter: 1, " ": 1, ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1 };
  // The arrows step through the controls as Tab and Shift+Tab do, wrapping round at the ends.
  var STEPS = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
  // How far the focus ring reaches beyond the control it is round, in CSS pixels (its border,
  // padding and shadow in the page's style).
  var RING_OUTSIDE = 7;
  // How long a moving picture's empty list of controls keeps the buttons shown (see
  // holdsButtons), in ms.
  var EMPTY_HOLD_MS = 1000;

  // `root`: the off-screen layer's element; `ring`: the focus ring's element over the picture;
  // `press(i)` taps the i-th control; `place([x, y, w, h])` answers a frame in reference units
  // as a CSS pixel box of the page ({left, top, width, height}).
  function Layer(root, ring, press, place) {
    this.view = document.createElement("div");
    this.view.id = "access-view";
    this.view.setAttribute("aria-live", "polite");
    this.view.setAttribute("aria-atomic", "true");
    this.controls = document.createElement("div");
    this.controls.id = "access-controls";
    this.controls.setAttribute("role", "group");
    root.appendChild(this.view);
    root.appendChild(this.controls);
    this.press = press;
    this.ring = ring;
    this.place = place;
    this.frames = [];
    this.objects = [];
    this.keyboard = false;
    var layer = this;
    document.addEventListener("keydown", function (e) {
      if (KEYBOARD_KEYS[e.key]) layer.keyboard = true;
      if (STEPS[e.key] && !e.altKey && !e.ctrlKey && !e.metaKey && layer.step(STEPS[e.key])) e.preventDefault();
      // A held Enter presses once, as the window's does: its repeats would press whatever the
      // next view puts the focus on (an answer to "Clear saved data?").
      if (e.repeat && (e.key === "Enter" || e.key === " ") && layer.controls.contains(e.target)) e.preventDefault();
    }, true);
    document.addEventListener("pointerdown", function () {
      layer.keyboard = false;
      layer.placeRing();
    }, true);
    this.controls.addEventListener("focusin", function () {
      if (!layer.focusing) layer.settling = false;  // the player moved it
      layer.placeRing();
    });
    this.controls.addEventListener("focusout", function () {
      // The focus is elsewhere once this event is over.
      setTimeout(layer.placeRing.bind(layer), 0);
    });
    this.last = "";
    this.text = null;
    this.focusPending = false;
    // The focus is where the last new view put it, on its first control, and the player has
    // not moved it since: it stays on the first control while the view's controls come in.
    this.settling = false;
    this.focusing = false;  // the layer itself moves the focus now
    this.emptySince = null;  // when the controls went while the buttons stay (holdsButtons)
  }

  Layer.prototype.focusOn = function (button) {
    this.focusing = true;
    button.focus({ preventScroll: true });
    this.focusing = false;
  };

  // `json`: the game's words now ({"text", "controls": [{"name", "frame", "object"}],
  // "language"}); `moving`: whether the picture moves, at `now` (ms). A new view puts the
  // focus on its first control. Once the player has moved it, the focus stays with its
  // control as the list changes; a focused control that is gone hands it to the first one, as
  // soon as there is one.
  Layer.prototype.update = function (json, moving, now) {
    if (json === this.last) return;
    var d;
    try {
      d = JSON.parse(json);
    } catch (e) {
      this.last = json;
      return;
    }
    if (this.holdsButtons(d, moving, now)) return;  // read again at the next update
    this.last = json;
    // Written only when it changes: the browser restyles the whole page for a new lang.
    if (d.language && document.documentElement.lang !== d.language) document.documentElement.lang = d.language;
    var newView = d.text !== this.text;
    this.text = d.text;
    if (newView) this.view.textContent = d.text;
    var buttons = this.controls.children;
    var at = Array.prototype.indexOf.call(buttons, document.activeElement);
    var focused = at >= 0 ? this.objects[at] : null;
    this.frames = d.controls.map(function (c) { return c.frame; });
    this.objects = d.controls.map(function (c) { return c.object; });
    for (var i = 0; i < d.controls.length; i++) {
      var b = buttons[i];
      if (!b) {
        b = document.createElement("button");
        b.type = "button";
        b.addEventListener("click", this.onClick.bind(this, i));
        this.controls.appendChild(b);
      }
      if (b.textContent !== d.controls[i].name) b.textContent = d.controls[i].name;
    }
    while (this.controls.children.length > d.controls.length) this.controls.removeChild(this.controls.lastChild);
    var active = document.activeElement;
    var nowhere = !active || active === document.body || active === document.documentElement;
    if (this.settling) {
      if (at >= 0 || nowhere) this.focusPending = true;
    } else if (focused) {
      var now = this.objects.indexOf(focused);
      if (now < 0) this.focusPending = true;
      else if (now !== at) this.focusOn(buttons[now]);
    }
    // A new view puts the focus on its first control, once it has one (a fade may hold them).
    if (newView) this.focusPending = true;
    var first = this.controls.firstChild;
    if (this.focusPending && first) {
      if (document.activeElement !== first) this.focusOn(first);
      this.focusPending = false;
      this.settling = true;
    }
    this.placeRing();
  };

  // While the picture moves, a game that has nothing to say (a turn of the hall: no words and
  // no controls until it ends) leaves the last view's words and buttons for a while: taking
  // the buttons away would lose the focus, and bringing them back and giving it back costs a
  // slow phone a frame, twice a turn. They press nothing meanwhile (the game takes a press by
  // the controls it described last). A still picture that says nothing is shown at once, and
  // so is a moving one that has said nothing for longer than EMPTY_HOLD_MS.
  Layer.prototype.holdsButtons = function (d, moving, now) {
    var holds = !!moving && !d.controls.length && !d.text && this.controls.children.length > 0;
    if (!holds) {
      this.emptySince = null;
      return false;
    }
    if (this.emptySince === null) this.emptySince = now;
    return now - this.emptySince < EMPTY_HOLD_MS;
  };

  // Lays the ring round the focused control while the keyboard is in use; hides it otherwise.
  // Called after every change of the words and whenever the picture is laid out anew.
  Layer.prototype.placeRing = function () {
    var i = Array.prototype.indexOf.call(this.controls.children, document.activeElement);
    var frame = this.keyboard && i >= 0 ? this.frames[i] : null;
    if (!frame) {
      this.ring.hidden = true;
      return;
    }
    // A control at the screen's edge (one over the whole screen: the ending's door) keeps its
    // ring inside the screen, where it can be seen.
    var box = this.place(frame);
    var left = Math.max(box.left, RING_OUTSIDE), top = Math.max(box.top, RING_OUTSIDE);
    var right = Math.min(box.left + box.width, window.innerWidth - RING_OUTSIDE);
    var bottom = Math.min(box.top + box.height, window.innerHeight - RING_OUTSIDE);
    var style = this.ring.style;
    style.left = left + "px";
    style.top = top + "px";
    style.width = Math.max(0, right - left) + "px";
    style.height = Math.max(0, bottom - top) + "px";
    this.ring.hidden = false;
  };

  // Moves the focus `by` controls on from the focused one (from none: to the first or the
  // last). Only while the focus is on a control or on nothing: the page's own buttons keep
  // their keys. Answers whether it moved.
  Layer.prototype.step = function (by) {
    var buttons = this.controls.children, n = buttons.length;
    var active = document.activeElement;
    var i = Array.prototype.indexOf.call(buttons, active);
    var nowhere = !active || active === document.body || active === document.documentElement;
    if (!n || (i < 0 && !nowhere)) return false;
    var next = i < 0 ? (by > 0 ? 0 : n - 1) : (i + by + n) % n;
    buttons[next].focus({ preventScroll: true });
    return true;
  };

  Layer.prototype.focusFirst = function () {
    if (this.controls.firstChild) this.controls.firstChild.focus({ preventScroll: true });
  };

  Layer.prototype.onClick = function (i) {
    this.settling = false;  // a press without a move of the focus (a screen reader's)
    this.press(i);
  };

  return { Layer: Layer };
})();
