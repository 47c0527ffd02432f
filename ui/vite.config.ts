import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

// A desktop app: the built page is embedded in the executable and served from
// "/", so assets use absolute paths. The page's script and stylesheet are one
// file each, beside one more script: the chart drawing with its library,
// fetched once the first frame is painted (components/CurveChart.tsx). The
// dev server exists only for `npm run dev` on the loopback.
export default defineConfig({
  plugins: [react()],
  base: '/',
  clearScreen: false,
  server: { host: '127.0.0.1', port: 1420, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: false,
    // The web view supports module preloading; the polyfill would only add bytes.
    modulePreload: { polyfill: false },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
    // Bounds against a hang, not measures of speed: `make test` may share the
    // machine with the native builds or another suite, where a screen test
    // of well under a second idle has taken four, and a test that loads the
    // app afresh (or the hook that fetches the chart library ahead) more.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
