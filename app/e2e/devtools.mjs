// The web view's own inspector, reached the way WebKitGTK offers it to
// remote tools: the application started with WEBKIT_INSPECTOR_HTTP_SERVER
// serves its page as a target over a WebSocket. Used for what WebDriver
// cannot tell (the page's live JavaScript heap after a full collection) and
// to drive a window no driver controls.
// A plain WebSocket client is enough here (text frames, one connection), so
// none is installed.
import { randomBytes } from 'node:crypto';
import { createServer, connect as tcp } from 'node:net';
import { startDirect, stopDirect } from './harness.mjs';
import { READY } from './page.mjs';
import { waitFor } from './webdriver.mjs';

// onText gets every text message, from the first on.
function openSocket(host, port, path, onText) {
  return new Promise((resolve, reject) => {
    const sock = tcp({ host, port }, () => {
      sock.write(
        `GET ${path} HTTP/1.1\r\nHost: ${host}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
          `Sec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nSec-WebSocket-Version: 13\r\n\r\n`,
      );
    });
    let buf = Buffer.alloc(0);
    let open = false;
    let parts = [];
    const ws = {
      send(text) {
        const data = Buffer.from(text);
        const len = data.length;
        const head = len < 126 ? Buffer.from([0x81, 0x80 | len]) : len < 65536 ? Buffer.alloc(4) : Buffer.alloc(10);
        if (len >= 126 && len < 65536) head.set([0x81, 0x80 | 126]), head.writeUInt16BE(len, 2);
        if (len >= 65536) head.set([0x81, 0x80 | 127]), head.writeBigUInt64BE(BigInt(len), 2);
        const mask = randomBytes(4);
        for (let i = 0; i < len; i++) data[i] ^= mask[i & 3];
        sock.write(Buffer.concat([head, mask, data]));
      },
      close: () => sock.destroy(),
    };
    sock.on('data', (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      if (!open) {
        const end = buf.indexOf('\r\n\r\n');
        if (end < 0) return;
        if (!/^HTTP\/1\.1 101/.test(buf.subarray(0, end).toString())) return reject(new Error(buf.toString()));
        open = true;
        buf = buf.subarray(end + 4);
        resolve(ws);
      }
      for (;;) {
        if (buf.length < 2) return;
        let len = buf[1] & 0x7f;
        let at = 2;
        if (len === 126) (len = buf.length >= 4 ? buf.readUInt16BE(2) : -1), (at = 4);
        else if (len === 127) (len = buf.length >= 10 ? Number(buf.readBigUInt64BE(2)) : -1), (at = 10);
        if (len < 0 || buf.length < at + len) return;
        const opcode = buf[0] & 0x0f;
        const fin = buf[0] & 0x80;
        const payload = buf.subarray(at, at + len);
        buf = buf.subarray(at + len);
        if (opcode === 1 || opcode === 0) parts.push(payload);
        if (fin && (opcode === 1 || opcode === 0)) {
          const text = Buffer.concat(parts).toString();
          parts = [];
          onText(text);
        }
      }
    });
    sock.on('error', reject);
  });
}

// The first page target of the inspector server at host:port, with a call
// that sends one protocol command to the page and answers its result;
// onEvent gets every event the page's inspector sends (method, params).
export async function inspectPage(host, port, onEvent = () => {}) {
  const path = await waitFor('a page on the inspector server', async () => {
    const html = await (await fetch(`http://${host}:${port}/`)).text();
    return html.match(/'Main\.html\?ws=' \+ window\.location\.host \+ '([^']+)'/)?.[1];
  }, 60000, 100);
  let page = null;
  let seq = 0;
  const waiting = new Map();
  const ws = await openSocket(host, port, path, (text) => {
    const m = JSON.parse(text);
    if (m.method === 'Target.targetCreated' && m.params.targetInfo.type === 'page') page = m.params.targetInfo.targetId;
    if (m.method !== 'Target.dispatchMessageFromTarget') return;
    const inner = JSON.parse(m.params.message);
    if (inner.method) return onEvent(inner.method, inner.params);
    const w = waiting.get(inner.id);
    if (!w) return;
    waiting.delete(inner.id);
    if (inner.error) w.reject(new Error(inner.error.message));
    else w.resolve(inner.result);
  });
  await waitFor('the page target', () => page);
  const call = (method, params = {}) =>
    new Promise((resolve, reject) => {
      const id = ++seq;
      waiting.set(id, { resolve, reject });
      ws.send(JSON.stringify({ id: 100000 + id, method: 'Target.sendMessageToTarget', params: { targetId: page, message: JSON.stringify({ id, method, params }) } }));
    });
  // The value of a script expression in the page; a promise is awaited.
  const evaluate = async (expression) => {
    const { result, wasThrown } = await call('Runtime.evaluate', { expression: `Promise.resolve(${expression})` });
    if (wasThrown) throw new Error(result.description);
    const settled = await call('Runtime.awaitPromise', { promiseObjectId: result.objectId, returnByValue: true });
    if (settled.wasThrown) throw new Error(settled.result.description ?? String(settled.result.value));
    return settled.result.value;
  };
  return { call, evaluate, close: () => ws.close() };
}

const freePort = () =>
  new Promise((resolve) => {
    const s = createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });

// Starts the app without the driver, with the arguments given, its
// inspector on a free loopback port, and waits until its page is ready;
// answers the app, its page and that port.
export async function startInspected(data, extra = {}, onEvent = undefined, args = []) {
  const port = await freePort();
  const app = startDirect(data, { ...extra, WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}` }, args);
  try {
    const page = await inspectPage('127.0.0.1', port, onEvent);
    await waitFor('the page to be ready', () => page.evaluate(READY), 60000, 100);
    return { app, page, port };
  } catch (err) {
    await stopDirect(app);
    throw err;
  }
}

// The live heap after a full collection: its bytes, and the count of
// objects of each class.
export async function liveHeap(inspector) {
  await inspector.call('Heap.gc');
  const { snapshotData } = await inspector.call('Heap.snapshot');
  const snap = JSON.parse(snapshotData);
  // Each node: id, size, class name index, flags.
  const counts = {};
  let bytes = 0;
  for (let i = 0; i < snap.nodes.length; i += 4) {
    bytes += snap.nodes[i + 1];
    const name = snap.nodeClassNames[snap.nodes[i + 2]];
    counts[name] = (counts[name] ?? 0) + 1;
  }
  return { bytes, objects: snap.nodes.length / 4, counts };
}
