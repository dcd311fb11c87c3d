// Direct calls to the club API, for putting data in place before a journey that is not about entering it.
export function clubApi(baseUrl) {
  const post = async (route, body) => {
    const response = await fetch(`${baseUrl}${route}`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
    });
    const reply = await response.json();
    if (!reply.ok) throw new Error(`${route}: ${reply.error}`);
    return reply;
  };
  const get = async (route) => {
    const reply = await (await fetch(`${baseUrl}${route}`)).json();
    if (!reply.ok) throw new Error(`${route}: ${reply.error}`);
    return reply;
  };
  const state = async () => (await fetch(`${baseUrl}/api/state`)).json();
  return { post, get, state };
}
