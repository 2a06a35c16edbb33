// The game told in words, for screen readers (VoiceOver, TalkBack, NVDA): an off-screen layer
// over the canvas with a live region that announces each new view and one real button per
// control that a player can tap now, in reading order. A button taps its control; after each
// new view the focus moves to its first control. The words are the content's own (the game's
// `describe`), in the player's language.
"use strict";

var FourDoorsAccess = (function () {
  function Layer(root, press) {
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
    this.last = "";
    this.text = null;
    this.focusPending = false;
  }

  // `json`: the game's words now ({"text", "controls": [{"name"}], "language"}).
  Layer.prototype.update = function (json) {
    if (json === this.last) return;
    this.last = json;
    var d;
    try {
      d = JSON.parse(json);
    } catch (e) {
      return;
    }
    if (d.language) document.documentElement.lang = d.language;
    var newView = d.text !== this.text;
    this.text = d.text;
    if (newView) this.view.textContent = d.text;
    var buttons = this.controls.children;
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
    while (this.controls.children.length > d.controls.length) {
      var gone = this.controls.lastChild;
      if (gone === document.activeElement && d.controls.length) buttons[0].focus();
      this.controls.removeChild(gone);
    }
    // A new view puts the focus on its first control, once it has one (a fade may hold them).
    if (newView) this.focusPending = true;
    if (this.focusPending && this.controls.firstChild) {
      this.controls.firstChild.focus({ preventScroll: true });
      this.focusPending = false;
    }
  };

  Layer.prototype.onClick = function (i) {
    this.press(i);
  };

  return { Layer: Layer };
})();
