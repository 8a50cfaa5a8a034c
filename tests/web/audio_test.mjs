// The browser glue's sound output under node: the worklet's processor (order over render quanta,
// silence when dry, the bounded queue, blocks handed back) and the page's side that mixes ahead
// and posts (how far ahead, reused buffers, stale reports).
//   node audio_test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import vm from 'node:vm';

const source = fs.readFileSync(new URL('../../src/platform/web/tavro_web.js', import.meta.url), 'utf8');
const page = {mergeInto: () => {}, LibraryManager: {library: {}}};
vm.createContext(page);
vm.runInContext(source, page);
const W = page.TavroWebLibrary.$TavroWeb;

// ---- the processor, in a scope of its own as the worklet's module runs ------------------------
const scope = {currentFrame: 0, processors: {}};
scope.registerProcessor = (name, cls) => { scope.processors[name] = cls; };
vm.createContext(scope);
vm.runInContext(`AudioWorkletProcessor = class {
  constructor() { this.port = {sent: [], postMessage(m, transfer) { this.sent.push({m, transfer}); }}; }
};`, scope);
vm.runInContext(`(${W.workletModule.toString()})();`, scope);
const Output = scope.processors['tavro-output'];
assert.ok(Output, 'the module registers tavro-output');

// A block of `frames` whose left samples are k + i / 100 and right samples their negation.
const block = (k, frames = 4) => {
  const b = new Float32Array(2 * frames);
  for (let i = 0; i < frames; ++i) { b[i] = k + i / 100; b[frames + i] = -(k + i / 100); }
  return b;
};
// Runs one render quantum of n frames into outputs left over from before (filled with 9s).
const render = (p, n) => {
  const out = [new Float32Array(n).fill(9), new Float32Array(n).fill(9)];
  assert.equal(p.process([], [out]), true);
  scope.currentFrame += n;
  return out.map((c) => Array.from(c, (v) => Math.round(v * 100) / 100));
};

{
  const p = new Output({processorOptions: {queue: 3}});
  const send = (b) => p.port.onmessage({data: b});
  // Nothing posted yet: silence, and no underrun before the first block.
  assert.deepEqual(render(p, 3), [[0, 0, 0], [0, 0, 0]]);
  assert.equal(p.underruns, 0);
  const a = block(1), b = block(2);
  send(a);
  send(b);
  // Blocks play in order across quanta; each is handed back (transferred) where it ends.
  assert.deepEqual(render(p, 3), [[1, 1.01, 1.02], [-1, -1.01, -1.02]]);
  assert.equal(p.port.sent.length, 0);
  const start = scope.currentFrame;
  assert.deepEqual(render(p, 3), [[1.03, 2, 2.01], [-1.03, -2, -2.01]]);
  const back = p.port.sent.shift();
  assert.equal(back.m.block, a);
  assert.ok(back.transfer.length === 1 && back.transfer[0] === a.buffer);
  assert.deepEqual({played: back.m.played, peak: Math.round(back.m.peak * 100) / 100, received: back.m.received,
                    consumed: back.m.consumed, frame: back.m.frame},
                   {played: true, peak: 1.03, received: 8, consumed: 4, frame: start + 1});
  // The queue runs dry in the middle of a quantum: the rest is silence, never older samples.
  assert.deepEqual(render(p, 3), [[2.02, 2.03, 0], [-2.02, -2.03, 0]]);
  assert.equal(p.underruns, 1);
  assert.equal(p.port.sent.shift().m.block, b);
  assert.deepEqual(render(p, 3), [[0, 0, 0], [0, 0, 0]]);
  assert.equal(p.underruns, 2);
  // A full queue drops its oldest block (handed back unplayed) for the newest.
  for (let k = 3; k <= 6; ++k) send(block(k));
  assert.equal(p.dropped, 1);
  const dropped = p.port.sent.shift().m;
  assert.equal(dropped.played, false);
  assert.equal(dropped.block[0], 3);
  assert.equal(dropped.consumed, 12);
  assert.deepEqual(render(p, 2)[0], [4, 4.01]);
}

// ---- the page's side: mixing ahead and posting ---------------------------------------------
const N = W.BLOCK, RATE = 48000;
const heap = new Int16Array(4096);
let mixes = 0;
page.HEAP16 = heap;
page.ABORT = false;
page.TavroWeb = W;
page.Module = {
  // Each mix is frames of 16384 left and -16384 right (at 64 bytes in).
  _WebAudioMix: (n) => {
    ++mixes;
    for (let i = 0; i < n; ++i) { heap[32 + 2 * i] = 16384; heap[33 + 2 * i] = -16384; }
    return 64;
  },
};
const posted = [];
W.audio = {currentTime: 0, sampleRate: RATE};
W.worklet = {port: {postMessage: (b, transfer) => { assert.ok(transfer.length === 1 && transfer[0] === b.buffer); posted.push(b); }}};
W.ahead = 4 * N;
const at = (frame) => { W.audio.currentTime = frame / RATE; };
const report = (received, consumed, frame, block = null) =>
  W.report({block, played: true, peak: 0.5, received: received * N, consumed: consumed * N, frame,
            underruns: 0, dropped: 0});

// Mixed ahead to four blocks, converted to planar floats; blocks on their way count as ahead.
W.pump();
assert.equal(posted.length, 4);
assert.equal(mixes, 4);
assert.deepEqual([posted[0][0], posted[0][N - 1], posted[0][N], posted[0][2 * N - 1]], [0.5, 0.5, -0.5, -0.5]);
W.pump();
assert.equal(posted.length, 4);
// The first block played and handed back: one more is mixed, into that same buffer.
const first = posted[0];
at(1000);
report(4, 1, 1000, first);
assert.equal(posted.length, 5);
assert.equal(posted[4], first);
// The context's clock plays on from the report: two more blocks' worth has gone.
at(1000 + 2 * N);
W.pump();
assert.equal(posted.length, 7);
// The worklet ran dry (it held nothing at its report, long ago): four blocks again, and
// a second report as stale as that one posts no more while those are on their way.
at(100000);
report(7, 7, 5000);
assert.equal(posted.length, 11);
report(7, 7, 5000);
assert.equal(posted.length, 11);
assert.equal(W.queued(), 4 * N);
assert.equal(mixes, posted.length);
assert.equal(W.heardBlocks, 3);
// A hidden page: blocks of W.HIDDEN_BLOCK frames, two of them ahead; shown again, nothing more is
// mixed until the queue is down to the short blocks' reach.
page.document = {hidden: true};
W.pump();
assert.deepEqual(posted.slice(11).map((b) => b.length), [2 * W.HIDDEN_BLOCK]);
assert.equal(W.queued(), 2 * W.HIDDEN_BLOCK);
page.document = {hidden: false};
W.pump();
assert.equal(posted.length, 12);
console.log('audio glue: ok');
