// The page reaches the native side only through the invoke operation that the
// application shell installs on the window before the page's script runs.

export interface ShellBridge {
  invoke(name: string, args: Record<string, unknown>, options?: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __VORREL__?: ShellBridge;
  }
}

// Resolves with the command's parsed reply (null for commands that answer
// nothing) and rejects with the command's error message string. Nothing is
// caught or reshaped here: each screen decides what to show.
export async function invokeCommand<T = unknown>(
  name: string,
  args: Record<string, unknown> = {},
  options?: unknown,
): Promise<T> {
  // Looked up per call, so a bridge installed after this module loaded still works.
  const bridge = window.__VORREL__;
  if (!bridge || typeof bridge.invoke !== 'function') {
    throw 'command bridge not available';
  }
  return (await bridge.invoke(name, args, options)) as T;
}
