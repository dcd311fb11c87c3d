// The frame around every screen: header with the club's name and logo, the menu, the screen, and the state
// document that all screens read.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Icon } from './components/icon.jsx';
import { Notice } from './components/notice.jsx';
import { Toasts, useToasts } from './components/toasts.jsx';
import { applyBrandColor } from './lib/brand.js';
import { ClubContext } from './lib/club_context.js';
import { useClubState } from './lib/use_club_state.js';
import { StaffContext, useStaffAccess } from './lib/staff_context.js';
import { allowedScreens } from './lib/staff_views.js';
import { goTo, useHashRoute } from './lib/use_hash_route.js';
import { MemberProfileFromAddress } from './views/members/profile/profile_from_address.jsx';
import { SCREENS } from './views/screens.js';
import { SignInScreen } from './views/staff/sign_in_screen.jsx';
import { AlertBell } from './views/suite/alert_bell.jsx';
import { UpdateBanner } from './views/suite/update_banner.jsx';

const DEFAULT_SCREEN = 'dashboard';
// The gate's own words for a screen the account may not open, so a typed address reads like a refused action.
const SCREEN_REFUSED = 'This action is restricted by your administrator.';

function SignedInUser({ staff }) {
  const user = staff.config?.currentUser;
  if (!staff.config?.enabled || !user) return null;
  return (
    <span class="staff-user">
      <Icon name="fa-user" />
      <span class="staff-user-name">{user.name}</span>
      <button type="button" class="btn btn-ghost btn-sm" onClick={() => staff.signOut()} aria-label="Sign out">
        <Icon name="fa-right-from-bracket" />
        <span>Sign out</span>
      </button>
    </span>
  );
}

function Header({ settings, loading, error, loadedAt, reload, staff }) {
  const logo = String(settings?.logo_data_uri ?? '').trim();
  return (
    <header class="topbar">
      <div class="brand">
        {logo.startsWith('data:image/') ? (
          <img src={logo} alt="" />
        ) : (
          <span class="brand-mark" aria-hidden="true">
            <Icon name="fa-dumbbell" />
          </span>
        )}
        <div class="brand-text">
          <div class="brand-name">{settings?.club_name || 'Zevaro Fit'}</div>
          <div class="brand-branch">{settings?.branch_name || 'Front desk'}</div>
        </div>
      </div>
      <div class="topbar-side">
        <SignedInUser staff={staff} />
        {staff.config ? <AlertBell /> : null}
        <span class={`sync${error ? ' stale' : ''}`} role="status">
          <Icon name={loading ? 'fa-rotate' : error ? 'fa-triangle-exclamation' : 'fa-circle-check'} spin={loading} />
          <span class="sync-text">
            {loading ? 'Updating…' : error ? 'Offline' : loadedAt ? `Updated ${loadedAt.toLocaleTimeString()}` : ''}
          </span>
        </span>
        <button type="button" class="btn btn-ghost btn-sm" onClick={reload} aria-label="Reload club data">
          <Icon name="fa-arrows-rotate" />
        </button>
      </div>
    </header>
  );
}

// Loads the club again whenever a different account signs in at this desk. A load refused while nobody was
// signed in left its refusal behind; until the new load answers, that old refusal is not shown.
function useReloadOnSignIn(staff, reload) {
  const config = staff.config;
  const session = config ? `${config.enabled === true}|${config.currentUser?.id ?? ''}` : null;
  const previous = useRef(null);
  const [rejoining, setRejoining] = useState(false);
  useEffect(() => {
    const before = previous.current;
    previous.current = session;
    if (before === null || before === session || !config?.currentUser) return;
    setRejoining(true);
    reload().finally(() => setRejoining(false));
  }, [session]);
  return rejoining;
}

function Menu({ screens, current }) {
  return (
    <nav class="nav" aria-label="Screens">
      {screens.map((screen) => (
        <a href={`#/${screen.id}`} aria-current={screen.id === current ? 'page' : undefined} key={screen.id}>
          <Icon name={screen.icon} />
          <span>{screen.label}</span>
          {screen.key ? <kbd class="nav-key">{screen.key}</kbd> : null}
        </a>
      ))}
    </nav>
  );
}

export function App() {
  const club = useClubState();
  const { toasts, notify } = useToasts();
  const route = useHashRoute();
  const staff = useStaffAccess();
  const screens = allowedScreens(staff.config, SCREENS);
  const asked = SCREENS.find((candidate) => candidate.id === route);
  const refused = Boolean(asked && staff.config && !screens.includes(asked));
  const screen = (!refused && asked) || screens.find((s) => s.id === DEFAULT_SCREEN) || screens[0] || SCREENS[0];
  const settings = club.state?.settings;
  const rejoining = useReloadOnSignIn(staff, club.reload);
  const loadError = rejoining ? '' : club.error;

  useEffect(() => applyBrandColor(settings?.brand_color), [settings?.brand_color]);
  useEffect(() => {
    document.title = `${screen.label} · ${settings?.club_name || 'Zevaro Fit'}`;
  }, [screen, settings?.club_name]);
  useEffect(() => {
    // F2 jumps to the check-in desk from anywhere: the desk's one key when a member walks up.
    const onKey = (event) => {
      if (event.key === 'F2') {
        event.preventDefault();
        goTo('checkin');
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const context = useMemo(
    () => ({
      state: club.state,
      reload: club.reload,
      revision: club.revision,
      notify,
      currency: settings?.currency || 'KES',
    }),
    [club.state, club.reload, club.revision, notify, settings?.currency],
  );
  const Page = screen.Page;

  if (staff.signInNeeded) {
    return (
      <StaffContext.Provider value={staff}>
        <SignInScreen clubName={settings?.club_name} />
      </StaffContext.Provider>
    );
  }

  return (
    <StaffContext.Provider value={staff}>
    <ClubContext.Provider value={context}>
      <div class="app">
        <Header settings={settings} {...club} error={loadError} staff={staff} />
        <div class="body">
          <Menu screens={screens} current={screen.id} />
          <main class="screen" id="main" data-screen={screen.id}>
            {staff.config ? <UpdateBanner /> : null}
            {refused ? (
              <Notice kind="error" className="screen-refused">
                {SCREEN_REFUSED}
              </Notice>
            ) : null}
            {loadError ? (
              <Notice kind="error" className="load-error">
                {loadError}{' '}
                <button type="button" class="btn btn-sm btn-secondary" onClick={club.reload}>
                  Try again
                </button>
              </Notice>
            ) : null}
            {refused ? null : club.state && staff.config ? <Page /> : loadError ? null : <p class="muted">Loading club data…</p>}
          </main>
        </div>
        {club.state && staff.config ? <MemberProfileFromAddress /> : null}
        <Toasts toasts={toasts} />
      </div>
    </ClubContext.Provider>
    </StaffContext.Provider>
  );
}
