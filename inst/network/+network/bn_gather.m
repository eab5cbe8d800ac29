## out = network.bn_gather (out, part, r)
## Puts the answers of one batch of network.bn_batch (part) for records r into the answers of all
## (out): their log probabilities and posteriors in rows r, their expected counts added in.
function out = bn_gather (out, part, r)
  out.logp(r) = part.logp;
  if (isfield (part, "joint"))
    out.joint(r, :) = part.joint;
  endif
  if (isfield (part, "counts") && ! isempty (part.counts))
    if (isempty (out.counts))
      out.counts = part.counts;
    else
      out.counts = cellfun (@plus, out.counts, part.counts, "uniformoutput", false);
    endif
  endif
endfunction

%!test
%! out = struct ("logp", zeros (3, 1), "joint", zeros (3, 2), "counts", {{}});
%! out = network.bn_gather (out, struct ("logp", [-1; -2], "joint", [1 0; 0 1], "counts", {{[1; 2]}}), [3 1]);
%! out = network.bn_gather (out, struct ("logp", -3, "joint", [0.5 0.5], "counts", {{[3; 4]}}), 2);
%! assert (out.logp, [-2; -3; -1]);
%! assert (out.joint, [0 1; 0.5 0.5; 1 0]);
%! assert (out.counts, {[4; 6]});
