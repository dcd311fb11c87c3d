// A Font Awesome solid icon; decorative, so screen readers skip it.
export function Icon({ name, spin = false, className = '' }) {
  return <i class={`fa-solid ${name}${spin ? ' spin' : ''} ${className}`.trim()} aria-hidden="true" />;
}
