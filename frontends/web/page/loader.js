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

  // A stream of the response's bytes, each counted as it passes and the stall watch told.
  function countedStream(reader, onChunk) {
    return new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) {
            controller.close();
            return;
          }
          onChunk(step.value);
          controller.enqueue(step.value);
        });
      },
      cancel: function (why) { return reader.cancel(why); },
    });
  }

  // fetchFile's result: the file's bytes, or what `consume` (given a Response of the bytes as
  // they arrive) makes of them, such as a compiled WebAssembly module.
  function fetchFile(name, version, onBytes, consume) {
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
        var streams = response.body && response.body.getReader && window.ReadableStream;
        if (consume && streams) {
          var whole = false;  // every byte arrived: a failure then is consume's own
          var counted = countedStream(response.body.getReader(), function (chunk) {
            watch();
            onBytes(chunk.byteLength);
          });
          var ending = new TransformStream({ flush: function () { whole = true; } });
          return consume(new Response(counted.pipeThrough(ending), { headers: response.headers }))
            .catch(function (e) {
              if (whole) e.consumed = true;
              throw e;
            });
        }
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function (all) {
            onBytes(all.byteLength);
            return consume ? consume(new Response(all, { headers: response.headers })) : all;
          });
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
          if (consume) return consume(new Response(all.buffer, { headers: response.headers }));
          return all.buffer;
        });
      })
      .then(function (bytes) { clearTimeout(timer); return bytes; }, function (e) {
        clearTimeout(timer);
        if (e instanceof LoadError || (e && e.consumed)) throw e;
        throw new LoadError(stalled ? "stalled" : navigator.onLine === false ? "offline" : "failed", name);
      });
  }

  // names: the files to download; progress(loaded, total): bytes so far, of all of them.
  // load() downloads what is not yet complete: a promise of {name: ArrayBuffer}, or a
  // LoadError once every download has ended and one failed. Called again, it retries.
  // Optional: consumers[name](response) takes that file as it arrives, and what its promise
  // gives stands for the file (an error of its own, once every byte has arrived, is passed on
  // as it is); arrived(name, value) hears of each file as soon as it is complete.
  function Loader(names, progress, consumers, arrived) {
    consumers = consumers || {};
    var build = window.FourDoorsBuild || { version: "", sizes: {} };
    var got = {}, counted = {};
    var total = names.reduce(function (sum, n) { return sum + (build.sizes[n] || 0); }, 0);
    function loaded() {
      return names.reduce(function (sum, n) { return sum + (counted[n] || 0); }, 0);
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
        }, consumers[name]).then(function (value) {
          got[name] = value;
          report();
          if (arrived) arrived(name, value);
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
