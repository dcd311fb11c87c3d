// Applies the club's brand colour from the settings to the whole interface.
const FALLBACK = '#16a34a';

export function applyBrandColor(color) {
  const wanted = String(color ?? '').trim();
  const usable = wanted && CSS.supports('color', wanted) ? wanted : FALLBACK;
  document.documentElement.style.setProperty('--brand', usable);
  document.querySelector('meta[name="theme-color"]')?.setAttribute('content', usable);
}
