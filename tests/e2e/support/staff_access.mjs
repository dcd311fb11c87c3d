// Staff access put in place through its own routes, for journeys about what a signed-in account may do:
// the owner gets a PIN, staff accounts are added on built-in roles, and sign-in is turned on. The browser
// then signs in on the sign-in screen, as staff do.
export async function turnOnStaffAccess(api, { ownerPin = "1234", users = [] } = {}) {
  const config = await api.get("/api/zevaro/rbac/config");
  const owner = config.users.map((user) =>
    user.roleId === "admin" ? { ...user, pin: ownerPin } : user,
  );
  const added = users.map(({ name, username, roleId, pin }) => ({
    name,
    username,
    roleId,
    pin,
    active: true,
    useCustomPermissions: false,
    allowedViews: [],
    actions: {},
  }));
  await api.post("/api/zevaro/rbac/save", {
    enabled: true,
    requireLoginOnStart: false,
    autoLockMinutes: 0,
    roles: config.roles,
    users: [...owner, ...added],
  });
}

// Signs in on the sign-in screen; label is the choice as the screen lists it ("Name (username)").
export async function signInAs(page, label, pin) {
  const form = page.getByRole("form", { name: "Staff sign-in" });
  await form.getByLabel("Staff member").selectOption({ label });
  await form.getByLabel("PIN").fill(pin);
  await form.getByRole("button", { name: "Sign in" }).click();
  await page.locator("header.topbar").getByText(label.replace(/ \(.*\)$/, "")).waitFor();
}
