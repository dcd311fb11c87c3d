#!/bin/sh
# usage: build-run.sh BINARY TESTFILE...
cd /work/wt/money-ui && node ui/build.mjs "$PWD/build-ui" /work/main/build/npm/ui/node_modules || exit 1
bin=$1; shift
cd tests/e2e && ZEVARO_FIT=$bin ZEVARO_UI_DIR=/work/wt/money-ui/build-ui E2E_SCREENSHOTS=/work/wt/money-ui/build-shots E2E_NODE_MODULES=/work/main/build/npm/e2e/node_modules timeout 600 node --test --test-reporter=spec "$@" 2>&1
