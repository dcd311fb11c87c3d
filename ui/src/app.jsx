// The frame around every screen: header with the club's name and logo, the menu, the screen, and the state
// document that all screens read.
import { useEffect, useMemo } from 'preact/hooks';
import { Icon } from './components/icon.jsx';
import { Notice } from './components/notice.jsx';
import { Toasts, useToasts } from './components/toasts.jsx';
import { applyBrandColor } from './lib/brand.js';
import { ClubContext } from './lib/club_context.js';
import { useClubState } from './lib/use_club_state.js';
import { goTo, useHashRoute } from './lib/use_hash_route.js';
import { SCREENS } from './views/screens.js';

const DEFAULT_SCREEN = 'dashboard';

function Header({ settings, loading, error, loadedAt, reload }) {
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
  const screens = SCREENS;
  const screen = screens.find((candidate) => candidate.id === route) || screens.find((s) => s.id === DEFAULT_SCREEN);
  const settings = club.state?.settings;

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
    () => ({ state: club.state, reload: club.reload, notify, currency: settings?.currency || 'KES' }),
    [club.state, club.reload, notify, settings?.currency],
  );
  const Page = screen.Page;

  return (
    <ClubContext.Provider value={context}>
      <div class="app">
        <Header settings={settings} {...club} />
        <div class="body">
          <Menu screens={screens} current={screen.id} />
          <main class="screen" id="main" data-screen={screen.id}>
            {club.error ? (
              <Notice kind="error" className="load-error">
                {club.error}{' '}
                <button type="button" class="btn btn-sm btn-secondary" onClick={club.reload}>
                  Try again
                </button>
              </Notice>
            ) : null}
            {club.state ? <Page /> : club.error ? null : <p class="muted">Loading club data…</p>}
          </main>
        </div>
        <Toasts toasts={toasts} />
      </div>
    </ClubContext.Provider>
  );
}
