// A reverse proxy on 127.0.0.1 that serves a target under a path prefix, as a club's web server would put
// the vendor service under /vendor/: the prefix is taken off on the way in and nothing is rewritten on the
// way out, so any address the page builds from the server root, not from where it was loaded, goes astray.
import { createServer, request as forward } from "node:http";

export async function startPrefixProxy(target, prefix) {
  const to = new URL(target);
  const server = createServer((incoming, outgoing) => {
    if (!incoming.url.startsWith(`${prefix}/`)) {
      outgoing.writeHead(404, { "Content-Type": "text/plain" });
      outgoing.end("Not under the proxy's prefix.");
      return;
    }
    const upstream = forward(
      {
        host: to.hostname,
        port: to.port,
        method: incoming.method,
        path: incoming.url.slice(prefix.length),
        headers: { ...incoming.headers, host: to.host },
      },
      (answer) => {
        outgoing.writeHead(answer.statusCode, answer.headers);
        answer.pipe(outgoing);
      },
    );
    upstream.on("error", (error) => {
      outgoing.writeHead(502, { "Content-Type": "text/plain" });
      outgoing.end(`proxy: ${error.message}`);
    });
    incoming.pipe(upstream);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${prefix}`,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
