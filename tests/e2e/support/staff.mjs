// Staff access for journeys that start with it already on: the owner and the other accounts saved through
// the API, and signing in at the desk the way staff do.
export const OWNER = { label: "Admin / Owner (admin)", pin: "1234" };

const owner = {
  id: "usr-admin",
  name: "Admin / Owner",
  username: "admin",
  roleId: "admin",
  active: true,
  pin: OWNER.pin,
};

// users: further accounts as { name, username, roleId, pin }; settings: further root fields (autoLockMinutes).
export async function turnStaffAccessOn(api, users = [], settings = {}) {
  return api.post("/api/zevaro/rbac/save", {
    ...settings,
    enabled: true,
    users: [owner, ...users.map((user) => ({ active: true, ...user }))],
  });
}

export async function signInAt(page, label, pin) {
  const form = page.getByRole("form", { name: "Staff sign-in" });
  await form.getByLabel("Staff member").selectOption({ label });
  await form.getByLabel("PIN").fill(pin);
  await form.getByRole("button", { name: "Sign in" }).click();
}

const postJson = async (url, body) =>
  (
    await fetch(url, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
    })
  ).json();

// The staff configuration as the owner reads it (the audit log is shown to signed-in staff only). The
// owner's own sign-in and sign-out are in the log too, so look entries up rather than count on places.
export async function staffConfigAsOwner(baseUrl) {
  const { token } = await postJson(`${baseUrl}/api/zevaro/rbac/login`, { userId: "usr-admin", pin: OWNER.pin });
  const config = await (await fetch(`${baseUrl}/api/zevaro/rbac/config?_zvr_tok=${token}`)).json();
  await postJson(`${baseUrl}/api/zevaro/rbac/logout`, { token });
  return config;
}

export const auditEntry = (config, event) => config.auditLog.find((entry) => entry.event === event);
