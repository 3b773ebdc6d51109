{"list": {"type": "BundlerAssetList", "name": "BundlerAssetList", "entries": [], "manifestGuids": []}}
