// Loads from the server whenever the key changes and keeps the newest call's reply: a slower, older reply
// that arrives after a newer one is dropped, so a list never jumps back to what was asked for before. The
// previous reply stays shown while the next one loads.
import { useEffect, useRef, useState } from 'preact/hooks';

export function useLatestReply(load, key) {
  const [result, setResult] = useState({ reply: null, error: '', loading: true });
  const asked = useRef(0);
  const latestLoad = useRef(load);
  latestLoad.current = load;

  useEffect(() => {
    const call = ++asked.current;
    setResult((current) => (current.loading ? current : { ...current, loading: true }));
    Promise.resolve()
      .then(() => latestLoad.current())
      .then(
        (reply) => call === asked.current && setResult({ reply, error: '', loading: false }),
        (failure) =>
          call === asked.current && setResult((current) => ({ ...current, error: failure.message, loading: false })),
      );
  }, [key]);

  // Once the screen is gone, a reply still on its way is not wanted.
  useEffect(
    () => () => {
      asked.current += 1;
    },
    [],
  );

  return result;
}
