// Bundles the interface sources into the five files the server serves and writes them into the folder given
// as the only argument (the build folder's ui/). The server knows no other file names, so every module,
// style sheet and library ends up in zevaro-shell.js or zevaro-mobile-first.css.
import { copyFile, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: node build.mjs OUTPUT_FOLDER');
  process.exit(2);
}
await mkdir(out, { recursive: true });

await esbuild.build({
  absWorkingDir: here,
  entryPoints: {
    'zevaro-shell': 'src/main.jsx',
    'zevaro-mobile-first': 'src/styles/app.css',
  },
  outdir: out,
  bundle: true,
  minify: true,
  sourcemap: false,
  format: 'iife',
  platform: 'browser',
  // The desk runs an evergreen browser or the Edge web view; phones on the club network are recent too.
  target: ['chrome109', 'edge109', 'firefox115', 'safari15.6'],
  jsx: 'automatic',
  jsxImportSource: 'preact',
  // The font is served by its own route, not from the bundle.
  external: ['/fonts/*'],
  logLevel: 'warning',
});

const packaged = [
  ['index.html', 'index.html'],
  ['assets/app-icon.png', 'app-icon.png'],
  ['node_modules/@fortawesome/fontawesome-free/webfonts/fa-solid-900.ttf', 'fontawesome.ttf'],
];
for (const [from, to] of packaged) await copyFile(path.join(here, from), path.join(out, to));
