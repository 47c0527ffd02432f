// A stand-in for the shell's invoke operation: records every call and answers
// from per-command handlers, so tests can hold replies back or fail them.
import type { ShellBridge } from '../invoke';

export interface Call {
  name: string;
  args: Record<string, unknown>;
  options: unknown;
}

export type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  calls: Call[];
  names: () => string[];
}

// A handler's return value becomes the reply; a thrown value becomes the rejection.
export function installFakeBridge(handlers: Record<string, Handler> = {}): FakeBridge {
  const calls: Call[] = [];
  const bridge: ShellBridge = {
    invoke(name, args, options) {
      calls.push({ name, args, options });
      const handler = handlers[name];
      if (!handler) return Promise.resolve(null);
      try {
        return Promise.resolve(handler(args));
      } catch (err) {
        return Promise.reject(err);
      }
    },
  };
  window.__VORREL__ = bridge;
  return { calls, names: () => calls.map((c) => c.name) };
}

export function removeFakeBridge(): void {
  delete window.__VORREL__;
}

// A promise with its resolve/reject exposed, to hold a reply back.
export function deferred<T = unknown>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
