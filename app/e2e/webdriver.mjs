// A small W3C WebDriver client over fetch(): the few endpoints the tests use.
// Every request has a deadline, so a stuck driver fails the test instead of
// hanging it.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// The longest a step waits by default: a bound against a hang, long enough
// for a machine busy with other work, never a verdict on speed.
export const HANG_MS = 60000;

export class WebDriverError extends Error {}

async function request(base, method, path, body, timeoutMs = HANG_MS) {
  const res = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const json = await res.json();
  if (!res.ok) {
    const v = json.value || {};
    throw new WebDriverError(`${method} ${path}: ${v.error || res.status} ${v.message || ''}`);
  }
  return json.value;
}

export class Session {
  static async create(driverUrl, capabilities, timeoutMs = HANG_MS) {
    const value = await request(driverUrl, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } }, timeoutMs);
    return new Session(driverUrl, value.sessionId, value.capabilities);
  }

  constructor(driverUrl, id, capabilities) {
    this.base = `${driverUrl}/session/${id}`;
    this.id = id;
    this.capabilities = capabilities;
    this.driverUrl = driverUrl;
  }

  cmd(method, path, body, timeoutMs) {
    return request(this.base, method, path, body, timeoutMs);
  }

  // Runs a script body in the page; a returned promise is awaited.
  execute(script, args = [], timeoutMs) {
    return this.cmd('POST', '/execute/sync', { script, args }, timeoutMs);
  }

  async find(css) {
    const v = await this.cmd('POST', '/element', { using: 'css selector', value: css });
    return v[ELEMENT];
  }

  async findAll(css) {
    const v = await this.cmd('POST', '/elements', { using: 'css selector', value: css });
    return v.map((e) => e[ELEMENT]);
  }

  text(element) {
    return this.cmd('GET', `/element/${element}/text`);
  }

  attribute(element, name) {
    return this.cmd('GET', `/element/${element}/attribute/${name}`);
  }

  click(element) {
    return this.cmd('POST', `/element/${element}/click`, {});
  }

  // Focuses the element and types the text at the end of its value, as
  // keys; for a file input the text is the path of the file to choose.
  sendKeys(element, text) {
    return this.cmd('POST', `/element/${element}/value`, { text });
  }

  // A real mouse click at (x, y) in viewport pixels (integers): the driver
  // moves the pointer there and presses and releases the left button.
  clickAt(x, y) {
    return this.pressesAt(x, y, 1, 0);
  }

  // Two presses of the left button at (x, y), pauseMs apart: one double
  // click when the pause is within the desktop's double-click time.
  pressTwiceAt(x, y, pauseMs) {
    return this.pressesAt(x, y, 2, pauseMs);
  }

  // `times` presses and releases of the left button at (x, y), pauseMs apart.
  async pressesAt(x, y, times, pauseMs) {
    const presses = [];
    for (let i = 0; i < times; ++i) {
      if (i > 0) presses.push({ type: 'pause', duration: pauseMs });
      presses.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
    }
    await this.cmd('POST', '/actions', {
      actions: [{
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }, ...presses],
      }],
    });
  }

  // One key pressed and released on the focused element (a WebDriver key
  // value such as '\uE007' for Enter).
  pressKey(value) {
    return this.pressKeys(value);
  }

  // Keys pressed together on the focused element and released in reverse,
  // such as '\uE009' (Control) and 'v'.
  async pressKeys(...values) {
    const downs = values.map((value) => ({ type: 'keyDown', value }));
    const ups = [...values].reverse().map((value) => ({ type: 'keyUp', value }));
    await this.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [...downs, ...ups] }] });
  }

  // The element a script returns (for example a label's control).
  async elementFrom(script, args = []) {
    const v = await this.execute(script, args);
    return v && v[ELEMENT];
  }

  title() {
    return this.cmd('GET', '/title');
  }

  url() {
    return this.cmd('GET', '/url');
  }

  windowRect() {
    return this.cmd('GET', '/window/rect');
  }

  // Asks for a window size; answers the page's [innerWidth, innerHeight]
  // once the page has the size the window took (which the driver answers).
  async resizeWindow(width, height) {
    const rect = await this.cmd('POST', '/window/rect', { width, height }).catch(() => this.windowRect());
    return waitFor(`the page at the window's ${rect.width} x ${rect.height}`, async () => {
      const size = await this.execute('return [innerWidth, innerHeight]');
      return size[0] === rect.width && size[1] === rect.height && size;
    });
  }

  async delete() {
    await request(this.base, 'DELETE', '', undefined);
  }
}

// Polls fn until it returns a truthy value; the last value or error is in
// the failure message.
export async function waitFor(what, fn, timeoutMs = HANG_MS, intervalMs = 20) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await fn();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last: ${last}`);
    await new Promise((r) => setTimeout(r, intervalMs));
  }
}
