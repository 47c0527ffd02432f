// The X server's side of the journeys that use the desktop's own dialogs:
// which tools are there, the visible windows by their names (xdotool), and
// the selected text, which is how a journey reads what a dialog says; and
// what a window shows, as a picture.
import { execFileSync } from 'node:child_process';
import { createConnection } from 'node:net';
import { deflateSync } from 'node:zlib';

// Whether `tool arg` runs here.
export const has = (tool, arg) => {
  try {
    execFileSync(tool, [arg], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};
export const hasXdotool = has('xdotool', 'version');

export const xdo = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', timeout: 60000 }).trim();

// The visible windows whose whole name matches the pattern, as ids.
export const windowsNamed = (name) => {
  try {
    return xdo('search', '--onlyvisible', '--name', `^${name}$`).split('\n').filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
};

// A connection to the X server speaking the protocol itself, as far as the
// journeys need it to read what a dialog shows: no tool for selections is
// installed, and the private server takes local clients without
// authorisation. `use` gets { atom, request, reply, event, window }, window
// being a 1 x 1 input-only window of this client's own.
async function withX(use, timeoutMs = 60000) {
  const display = /^:(\d+)/.exec(process.env.DISPLAY ?? '');
  if (!display) throw new Error(`DISPLAY is not a local display: ${process.env.DISPLAY}`);
  const socket = createConnection(`/tmp/.X11-unix/X${display[1]}`);
  let buffered = Buffer.alloc(0);
  let wake = () => {};
  let failure = null;
  socket.on('data', (d) => { buffered = Buffer.concat([buffered, d]); wake(); });
  socket.on('error', (e) => { failure = e; wake(); });
  const timer = setTimeout(() => { failure = new Error('the X server did not answer'); wake(); }, timeoutMs);
  const read = async (n) => {
    while (buffered.length < n) {
      if (failure) throw failure;
      await new Promise((r) => { wake = r; });
    }
    const out = buffered.subarray(0, n);
    buffered = buffered.subarray(n);
    return out;
  };
  // A reply, error or event is 32 bytes; a reply may carry 4-byte words more.
  const packet = async () => {
    const head = await read(32);
    if (head[0] === 0) throw new Error(`X error ${head[1]} on request ${head.readUInt16LE(2)}`);
    return head[0] === 1 ? Buffer.concat([head, await read(head.readUInt32LE(4) * 4)]) : head;
  };
  const reply = async () => { for (;;) { const p = await packet(); if (p[0] === 1) return p; } };
  const event = async (code) => { for (;;) { const p = await packet(); if ((p[0] & 0x7f) === code) return p; } };
  const request = (opcode, data, byte = 0) => {
    const body = Buffer.concat([data, Buffer.alloc((4 - (data.length % 4)) % 4)]);
    const head = Buffer.alloc(4);
    head.writeUInt8(opcode, 0);
    head.writeUInt8(byte, 1);
    head.writeUInt16LE(1 + body.length / 4, 2);
    socket.write(Buffer.concat([head, body]));
  };
  const atom = async (name) => {
    const n = Buffer.from(name, 'latin1');
    const lengths = Buffer.alloc(4);
    lengths.writeUInt16LE(n.length, 0);
    request(16, Buffer.concat([lengths, n])); // InternAtom
    return (await reply()).readUInt32LE(8);
  };
  try {
    await new Promise((r, j) => { socket.once('connect', r); socket.once('error', j); });
    // Little-endian, protocol 11.0, no authorisation.
    socket.write(Buffer.from([0x6c, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0]));
    const head = await read(8);
    const setup = await read(head.readUInt16LE(6) * 4);
    if (head[0] !== 1) throw new Error(`the X server refused the connection: ${setup.toString('latin1')}`);
    const window = setup.readUInt32LE(4) | 1; // from the client's own resource ids
    const vendorLength = setup.readUInt16LE(16);
    const root = setup.readUInt32LE(32 + Math.ceil(vendorLength / 4) * 4 + setup[21] * 8);
    // CreateWindow at 0,0, 1 x 1, no border, InputOnly, the parent's visual, no attributes.
    request(1, Buffer.concat([words(window, root), Buffer.from([0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 2, 0]), words(0, 0)]));
    return await use({ atom, request, reply, event, window });
  } finally {
    clearTimeout(timer);
    socket.destroy();
  }
}

const words = (...values) => {
  const b = Buffer.alloc(values.length * 4);
  values.forEach((v, i) => b.writeUInt32LE(v >>> 0, i * 4));
  return b;
};

// The text of an X selection (PRIMARY: what is selected on screen), or null
// when nothing is selected.
export const selectionText = (selection = 'PRIMARY') =>
  withX(async ({ atom, request, reply, event, window }) => {
    const [sel, utf8, property] = [await atom(selection), await atom('UTF8_STRING'), await atom('VORREL_SELECTION')];
    request(24, words(window, sel, utf8, property, 0)); // ConvertSelection
    if ((await event(31)).readUInt32LE(20) === 0) return null; // SelectionNotify without a property: none
    request(20, words(window, property, 0, 0, 1 << 20), 1); // GetProperty, deleting it
    const value = await reply();
    return value.subarray(32, 32 + value.readUInt32LE(16) * (value[1] / 8)).toString('utf8');
  });

// Leaves the selection with no owner: this client takes it and goes, and
// the program that had it hears that it lost it (a label then drops its
// selected range). Answered before it returns, so what comes after sees it.
export const clearSelection = (selection = 'PRIMARY') =>
  withX(async ({ atom, request, reply, window }) => {
    const sel = await atom(selection);
    request(22, words(window, sel, 0)); // SetSelectionOwner
    request(23, words(sel)); // GetSelectionOwner, for the round trip
    await reply();
  });

// Puts `text` on the clipboard (CLIPBOARD, what Ctrl+V pastes), as a
// spreadsheet program holds a copied range, while `paste` runs: every
// request of a reader is answered until `paste` is done (one paste may ask
// more than once). Only plain text is offered, in UTF-8, as TARGETS tells.
export const withClipboard = (text, paste) =>
  withX(async ({ atom, request, reply, event, window }) => {
    const atoms = [];
    for (const name of ['CLIPBOARD', 'TARGETS', 'UTF8_STRING', 'text/plain;charset=utf-8']) atoms.push(await atom(name));
    const [clipboard, targets, ...texts] = atoms;
    const ATOM = 4;
    request(22, words(window, clipboard, 0)); // SetSelectionOwner
    request(23, words(clipboard)); // GetSelectionOwner
    if ((await reply()).readUInt32LE(8) !== window) throw new Error('the clipboard could not be taken');
    const pasted = paste().then(() => null);
    for (;;) {
      const asked = await Promise.race([event(30), pasted]); // SelectionRequest
      if (!asked) return;
      const [time, requestor, selection, target] = [4, 12, 16, 20].map((at) => asked.readUInt32LE(at));
      const property = asked.readUInt32LE(24) || target;
      const answer =
        target === targets ? [ATOM, 32, words(targets, ...texts)]
        : texts.includes(target) ? [target, 8, Buffer.from(text, 'utf8')]
        : null;
      if (answer) {
        const [type, format, data] = answer;
        // ChangeProperty, replacing; its length counts units of the format.
        request(18, Buffer.concat([words(requestor, property, type), Buffer.from([format, 0, 0, 0]), words(data.length / (format / 8)), data]));
      }
      const notify = Buffer.alloc(32);
      notify[0] = 31; // SelectionNotify; no property tells a refusal
      words(time, requestor, selection, target, answer ? property : 0).copy(notify, 4);
      request(25, Buffer.concat([words(requestor, 0), notify])); // SendEvent
    }
  }, 60000);

// The top-level windows that the process `pid` shows (GTK names its own in
// _NET_WM_PID), as ids.
export const windowsOf = (pid) => {
  try {
    return xdo('search', '--onlyvisible', '--pid', String(pid)).split('\n').filter(Boolean);
  } catch {
    return [];
  }
};

// What a mapped window shows, as a PNG: its pixels read off the X server
// (GetImage, the 24-bit TrueColor screen the test server runs), so that no
// drawing path of the app's own is needed to take the picture.
export const windowPng = (windowId) =>
  withX(async ({ request, reply }) => {
    const id = Number(windowId);
    request(14, words(id)); // GetGeometry
    const geometry = await reply();
    const width = geometry.readUInt16LE(16);
    const height = geometry.readUInt16LE(18);
    // GetImage, ZPixmap, all planes, in bands: one reply must stay under the request length limit.
    const rows = [];
    const band = Math.max(1, Math.floor((1 << 20) / (width * 4)));
    for (let y = 0; y < height; y += band) {
      const h = Math.min(band, height - y);
      const head = Buffer.alloc(12);
      head.writeUInt32LE(id, 0);
      head.writeInt16LE(0, 4);
      head.writeInt16LE(y, 6);
      head.writeUInt16LE(width, 8);
      head.writeUInt16LE(h, 10);
      request(73, Buffer.concat([head, words(0xffffffff)]), 2);
      const image = await reply();
      // 32 bits a pixel, blue, green, red, unused: one PNG row each, filter byte first.
      for (let r = 0; r < h; ++r) {
        const row = Buffer.alloc(1 + width * 3);
        for (let x = 0; x < width; ++x) {
          const at = 32 + (r * width + x) * 4;
          row[1 + x * 3] = image[at + 2];
          row[2 + x * 3] = image[at + 1];
          row[3 + x * 3] = image[at];
        }
        rows.push(row);
      }
    }
    return png(width, height, Buffer.concat(rows));
  });

// A PNG of 8-bit RGB rows, each led by its filter byte.
function png(width, height, rows) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(4 + body.length + 4);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), 4 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, deflate, adaptive filters, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 6 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The CRC of PNG chunks (ISO 3309); node's own zlib.crc32 is newer than the node some machines have.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
