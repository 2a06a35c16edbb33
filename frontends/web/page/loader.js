// Downloads the game's files, all at once, counting their bytes for the progress bar. The build
// writes what the page needs to know into window.FourDoorsBuild (its version and each file's
// size); each file is asked for by its name and that version, so that a cache never mixes two
// builds. A download that fails, or that stalls (no byte for a while), is reported in plain
// words; a retry asks again only for the files not yet complete.
"use strict";

var FourDoorsLoader = (function () {
  // No byte for this long: the download has stalled (a test may shorten it before the page
  // loads).
  var STALL_MS = window.FourDoorsStallMs || 15000;

  function LoadError(kind, file) {
    this.kind = kind;  // "stalled", "offline" or "failed"
    this.file = file;
  }

  // What the player reads for each way a download goes wrong.
  function explain(error) {
    if (error.kind === "stalled")
      return "The download of Four Doors has stalled: no data has arrived for a while. " +
             "Check your connection, then try again.";
    if (error.kind === "offline" || navigator.onLine === false)
      return "Four Doors could not be downloaded: this device seems to be offline. " +
             "Connect to the internet, then try again.";
    return "Four Doors could not be downloaded completely. Please try again in a moment.";
  }

  function fetchFile(name, version, onBytes) {
    var controller = window.AbortController ? new AbortController() : null;
    var stalled = false, timer = null;
    function watch() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        stalled = true;
        if (controller) controller.abort();
      }, STALL_MS);
    }
    watch();
    var url = name + (version ? "?v=" + encodeURIComponent(version) : "");
    return fetch(url, { signal: controller ? controller.signal : undefined, credentials: "same-origin" })
      .then(function (response) {
        if (!response.ok) throw new LoadError("failed", name);
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function (all) { onBytes(all.byteLength); return all; });
        }
        var reader = response.body.getReader(), parts = [], total = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return;
            watch();
            parts.push(step.value);
            total += step.value.byteLength;
            onBytes(step.value.byteLength);
            return pump();
          });
        }
        return pump().then(function () {
          var all = new Uint8Array(total), at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.byteLength; });
          return all.buffer;
        });
      })
      .then(function (bytes) { clearTimeout(timer); return bytes; }, function (e) {
        clearTimeout(timer);
        if (e instanceof LoadError) throw e;
        throw new LoadError(stalled ? "stalled" : navigator.onLine === false ? "offline" : "failed", name);
      });
  }

  // names: the files to download; progress(loaded, total): bytes so far, of all of them.
  // load() downloads what is not yet complete: a promise of {name: ArrayBuffer}, or a
  // LoadError once every download has ended and one failed. Called again, it retries.
  function Loader(names, progress) {
    var build = window.FourDoorsBuild || { version: "", sizes: {} };
    var got = {}, counted = {};
    var total = names.reduce(function (sum, n) { return sum + (build.sizes[n] || 0); }, 0);
    function loaded() {
      return names.reduce(function (sum, n) { return sum + (got[n] ? got[n].byteLength : counted[n] || 0); }, 0);
    }
    function report() { progress(loaded(), Math.max(total, loaded())); }

    this.load = function () {
      var failure = null;
      report();
      return Promise.all(names.map(function (name) {
        if (got[name]) return null;
        counted[name] = 0;
        return fetchFile(name, build.version, function (n) {
          counted[name] += n;
          report();
        }).then(function (bytes) {
          got[name] = bytes;
          report();
        }, function (e) {
          counted[name] = 0;
          failure = failure || e;
        });
      })).then(function () {
        if (failure) throw failure;
        return got;
      });
    };
  }

  return { Loader: Loader, explain: explain, LoadError: LoadError, STALL_MS: STALL_MS };
})();
