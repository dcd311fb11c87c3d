// Bundles the interface sources into the five files the server serves and writes them into the folder given
// as the first argument (the build folder's ui/). The server knows no other file names, so every module,
// style sheet and library ends up in zevaro-shell.js or zevaro-mobile-first.css.
//
// The npm packages live in the build folder, not beside the sources: the second argument names their
// node_modules folder, and every bare import is resolved there.
import { copyFile, mkdir } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [out, modulesArgument] = process.argv.slice(2);
if (!out || !modulesArgument) {
  console.error('usage: node build.mjs OUTPUT_FOLDER NODE_MODULES_FOLDER');
  process.exit(2);
}
const modules = path.resolve(modulesArgument);
const esbuild = createRequire(path.join(modules, 'resolve-from-here.js'))('esbuild');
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
  nodePaths: [modules],
  // The font is served by its own route, not from the bundle.
  external: ['/fonts/*'],
  logLevel: 'warning',
});

const packaged = [
  [path.join(here, 'index.html'), 'index.html'],
  [path.join(here, 'assets/app-icon.png'), 'app-icon.png'],
  [path.join(modules, '@fortawesome/fontawesome-free/webfonts/fa-solid-900.ttf'), 'fontawesome.ttf'],
];
for (const [from, to] of packaged) await copyFile(from, path.join(out, to));
